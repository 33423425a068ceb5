#include "decode/TiffReader.h"

#include <QFile>

#include <cstring>
#include <optional>
#include <vector>

namespace {

enum Tag : uint16_t { ImageWidth = 256, ImageLength = 257, Compression = 259, StripOffsets = 273 };
enum Type : uint16_t { TypeShort = 3, TypeLong = 4 };

// The first IFD is always read at offset 8, whatever the header says.
constexpr int64_t FirstIfd = 8;
constexpr int64_t EntrySize = 12;

// Bounds-checked reads in the file's byte order.
class TiffBytes {
public:
    TiffBytes(const QByteArray& data)
        : bytes_(reinterpret_cast<const uint8_t*>(data.constData())), size_(data.size()),
          little_(data.startsWith("II"))
    {
    }
    int64_t Size() const { return size_; }
    bool Fits(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    std::optional<uint32_t> U16(int64_t at) const
    {
        if (!Fits(at, 2)) return std::nullopt;
        const uint8_t* p = bytes_ + at;
        return little_ ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
    }
    std::optional<uint32_t> U32(int64_t at) const
    {
        if (!Fits(at, 4)) return std::nullopt;
        const uint8_t* p = bytes_ + at;
        return little_ ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                       : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    const uint8_t* At(int64_t offset) const { return bytes_ + offset; }

private:
    const uint8_t* bytes_;
    int64_t size_;
    bool little_;
};

struct Entry {
    uint32_t tag, type, count;
    int64_t valueAt;  // file offset of the 4-byte value field
};

// A SHORT value is the first 16 bits of the value field; anything else is 32.
std::optional<uint32_t> EntryValue(const TiffBytes& file, const Entry& e)
{
    return e.type == TypeShort ? file.U16(e.valueAt) : file.U32(e.valueAt);
}

// The strip offsets: inline when they fit the value field (two SHORTs or one
// LONG), else an array at the stored offset.
std::optional<std::vector<uint32_t>> StripOffsetsOf(const TiffBytes& file, const Entry& e)
{
    const bool isShort = e.type == TypeShort;
    const int64_t width = isShort ? 2 : 4;
    if (e.count == 0 || int64_t(e.count) * width > file.Size()) return std::nullopt;
    int64_t at = e.valueAt;
    if (e.count > (isShort ? 2u : 1u)) {
        const auto stored = file.U32(e.valueAt);
        if (!stored) return std::nullopt;
        at = *stored;
    }
    std::vector<uint32_t> offsets;
    offsets.reserve(e.count);
    for (uint32_t i = 0; i < e.count; ++i) {
        const auto value = isShort ? file.U16(at + i * width) : file.U32(at + i * width);
        if (!value) return std::nullopt;
        offsets.push_back(*value);
    }
    return offsets;
}

// Rows per strip = height div strip count, so a height that is not a multiple
// of the count leaves the last rows black.
TiffReader::Result ReadStrips(const TiffBytes& file, const std::vector<uint32_t>& offsets,
                              int64_t width, int64_t height, Dib& out)
{
    using TiffReader::Result;
    // Each side is checked on its own first: two 32-bit sides can multiply past
    // the range of int64_t, and a wrapped product would pass the size check.
    if (width <= 0 || height <= 0 || width > Dib::MaxPixels || height > Dib::MaxPixels ||
        width * height > Dib::MaxPixels)
        return Result::Damaged;
    const int64_t rowsPerStrip = height / int64_t(offsets.size());
    if (rowsPerStrip == 0) return Result::Damaged;  // more strips than rows: no pixel data
    const int64_t stripBytes = rowsPerStrip * width * 3;
    for (uint32_t offset : offsets)
        if (!file.Fits(offset, stripBytes)) return Result::Damaged;
    if (!out.SetSize(int(width), int(height))) return Result::Damaged;
    int y = 0;
    for (uint32_t offset : offsets) {
        for (int64_t row = 0; row < rowsPerStrip; ++row, ++y) {
            const uint8_t* s = file.At(offset + row * width * 3);
            uint8_t* d = out.Row(y);
            for (int64_t x = 0; x < width; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }
    return Result::Decoded;
}

}  // namespace

namespace TiffReader {

Result ReadData(const QByteArray& data, Dib& out)
{
    out.Clear();
    const TiffBytes file(data);
    const auto count = file.U16(FirstIfd);
    if (!count || !file.Fits(FirstIfd + 2, *count * EntrySize)) return Result::Damaged;
    int64_t width = 0, height = 0;
    for (uint32_t n = 0; n < *count; ++n) {
        const int64_t at = FirstIfd + 2 + n * EntrySize;
        const Entry e{*file.U16(at), *file.U16(at + 2), *file.U32(at + 4), at + 8};
        if (e.tag == Compression && EntryValue(file, e) != 1u) return Result::Compressed;
        if (e.tag == ImageWidth) width = *EntryValue(file, e);
        if (e.tag == ImageLength) height = *EntryValue(file, e);
        if (e.tag == StripOffsets) {
            const auto offsets = StripOffsetsOf(file, e);
            if (!offsets) return Result::Damaged;
            const Result result = ReadStrips(file, *offsets, width, height, out);
            if (result != Result::Decoded) out.Clear();
            return result;
        }
    }
    return Result::NoStrips;
}

Result Read(const QString& path, Dib& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.Clear();
        return Result::Damaged;
    }
    return ReadData(file.readAll(), out);
}

}  // namespace TiffReader
