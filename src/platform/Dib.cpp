/*
 * Implements sizing, clipped fills and copies, nearest-neighbour stretching, and BMP reading and
 * writing for the 24-bit bitmap. Every size change goes through SetSizeToOverwrite, which sets
 * width, height and a stride rounded up to four bytes, and zeroes each row's padding. SetSize also
 * blacks out the pixels. LoadBmpData calls SetSize and then converts each file row into the
 * top-down B,G,R rows. Writing turns the same rows into a bottom-up 24-bit file.
 */
#include "platform/Dib.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

// Little-endian field helpers for BMP headers; the top byte is widened to uint32_t before shifting
// so it cannot overflow int.
uint32_t ReadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void PutLe32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
void PutLe16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }

// Row size of a BMP file row: bits rounded up to whole 32-bit words.
int64_t BmpRowBytes(int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

bool Dib::SetSize(int width, int height)
{
    // The zero fill runs even when the size is refused; the buffer is then empty, so nothing is
    // filled.
    const bool allowed = SetSizeToOverwrite(width, height);
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    return allowed;
}

bool Dib::SetSizeToOverwrite(int width, int height)
{
    // A refused size leaves an empty 0 x 0 bitmap, not the old one; the product is taken in 64
    // bits, so 50000 x 50000 is caught instead of wrapping.
    const bool allowed = width >= 0 && height >= 0 && int64_t(width) * height <= MaxPixels;
    width_ = allowed ? width : 0;
    height_ = allowed ? height : 0;
    // Example: width 5 is 15 pixel bytes, rounded up to a stride of 16.
    stride_ = int(BmpRowBytes(width_, 24));
    const size_t bytes = size_t(stride_) * height_;
    // A block too small is let go first, so that no bytes are moved only to be overwritten.
    if (bytes > pixels_.capacity()) {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
    pixels_.resize(bytes);
    const size_t used = size_t(width_) * 3;
    // Padding is zeroed so that operator== and saved files never see leftover bytes; the loop is
    // skipped when pixels fill the stride exactly, as at width 4 (12 bytes).
    for (int y = 0; used < size_t(stride_) && y < height_; ++y) std::memset(Row(y) + used, 0, stride_ - used);
    return allowed;
}

void Dib::Fill(uint8_t red, uint8_t green, uint8_t blue)
{
    FillRect(0, 0, width_, height_, red, green, blue);
}

void Dib::FillRect(int left, int top, int width, int height, uint8_t red, uint8_t green,
                   uint8_t blue)
{
    // With left -3 and width 5 the fill covers x 0..1; a rectangle that is empty or wholly outside
    // returns at once.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, width_), y1 = std::min(top + height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = Row(y) + x0 * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

void Dib::CopyRect(const Dib& src, int sx, int sy, int width, int height, int dx, int dy,
                   CopyMode mode)
{
    // Clip against both bitmaps, moving source and target together.
    if (sx < 0) { dx -= sx; width += sx; sx = 0; }
    if (sy < 0) { dy -= sy; height += sy; sy = 0; }
    if (dx < 0) { sx -= dx; width += dx; dx = 0; }
    if (dy < 0) { sy -= dy; height += dy; dy = 0; }
    // Negative origins were shifted in step above (sx -2, dx 0, width 10 becomes sx 0, dx 2, width
    // 8); here the block is cut to what remains inside both bitmaps.
    width = std::min({width, src.width_ - sx, width_ - dx});
    height = std::min({height, src.height_ - sy, height_ - dy});
    if (width <= 0 || height <= 0) return;
    const size_t bytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src.Row(sy + y) + sx * 3;
        uint8_t* d = Row(dy + y) + dx * 3;
        switch (mode) {
        // memmove, so a block copied within the same bitmap may overlap its source inside a row.
        case CopyMode::Copy: std::memmove(d, s, bytes); break;
        case CopyMode::And: for (size_t i = 0; i < bytes; ++i) d[i] &= s[i]; break;
        case CopyMode::Or: for (size_t i = 0; i < bytes; ++i) d[i] |= s[i]; break;
        }
    }
}

void Dib::StretchFrom(const Dib& src, int dx, int dy, int dwidth, int dheight)
{
    if (src.IsEmpty() || dwidth <= 0 || dheight <= 0) return;
    std::vector<int> sourceX(dwidth);
    // Source byte offset for each target column, computed once; a source width of 4 stretched to 8
    // maps target x 0..7 to source 0,0,1,1,2,2,3,3.
    for (int x = 0; x < dwidth; ++x) sourceX[x] = int(int64_t(x) * src.width_ / dwidth) * 3;
    for (int y = 0; y < dheight; ++y) {
        const int ty = dy + y;
        // Only the target is clipped: rows and columns outside this bitmap are skipped, but the
        // whole source is still mapped over the full rectangle.
        if (ty < 0 || ty >= height_) continue;
        const uint8_t* s = src.Row(int(int64_t(y) * src.height_ / dheight));
        uint8_t* d = Row(ty);
        for (int x = 0; x < dwidth; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= width_) continue;
            std::memcpy(d + tx * 3, s + sourceX[x], 3);
        }
    }
}

bool Dib::LoadBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The whole file is read into memory; a failed open returns false and leaves the bitmap as it
    // was.
    return LoadBmpData(file.readAll());
}

bool Dib::LoadBmpData(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const int64_t size = data.size();
    // The file header plus 16 bytes must be present before any info field is read, which covers
    // the 12-byte core header.
    if (size < FileHeaderSize + 16 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixelOffset = ReadLe32(bytes + 10);
    const uint8_t* info = bytes + FileHeaderSize;
    const uint32_t infoSize = ReadLe32(info);
    int64_t width, height;
    int bits;
    uint32_t compression = 0;
    // The core header has 16-bit sizes and no compression field; its height is read as signed, so
    // a negative value still means top-down.
    if (infoSize == 12) {  // OS/2 core header
        width = ReadLe16(info + 4);
        height = int16_t(ReadLe16(info + 6));
        bits = ReadLe16(info + 10);
    } else {
        // Any other header must be at least 40 bytes long and lie inside the data before its
        // fields are read.
        if (infoSize < InfoHeaderSize || size < FileHeaderSize + InfoHeaderSize) return false;
        width = int32_t(ReadLe32(info + 4));
        height = int32_t(ReadLe32(info + 8));
        bits = ReadLe16(info + 14);
        compression = ReadLe32(info + 16);
    }
    const bool topDown = height < 0;
    height = std::abs(height);
    // BI_BITFIELDS is accepted for 32-bit files written with the usual masks.
    if (width <= 0 || height <= 0 || width * height > MaxPixels) return false;
    if (!(compression == 0 || (compression == 3 && bits == 32))) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    const int64_t rowBytes = BmpRowBytes(width, bits);
    // The rows must fit between the offset and the end: width 3 at 24 bits gives 12-byte rows, so
    // 10 rows need 120 bytes after the offset.
    if (pixelOffset > uint64_t(size) || rowBytes * height > size - int64_t(pixelOffset)) return false;

    const uint8_t* palette = nullptr;
    int paletteEntries = 0, paletteStride = 4;
    if (bits <= 8) {
        // Core-header palettes use 3-byte entries; the others use 4 (B,G,R and a spare byte).
        paletteStride = infoSize == 12 ? 3 : 4;
        const int64_t paletteStart = FileHeaderSize + infoSize;
        const uint32_t used = infoSize >= 36 ? ReadLe32(info + 32) : 0;
        // The used count 0 means all 2^bits entries; the count is capped at 2^bits and at what
        // fits before the pixel data, and a palette with no room rejects the file.
        paletteEntries = int(std::min<int64_t>(used ? used : 1 << bits, 1 << bits));
        paletteEntries = int(std::min<int64_t>(paletteEntries, (int64_t(pixelOffset) - paletteStart) / paletteStride));
        if (paletteEntries <= 0) return false;
        palette = bytes + paletteStart;
    }

    if (!SetSize(int(width), int(height))) return false;
    for (int y = 0; y < height_; ++y) {
        // A bottom-up file stores the last picture row first, so row y comes from file row height
        // - 1 - y.
        const int fileRow = topDown ? y : height_ - 1 - y;
        const uint8_t* s = bytes + pixelOffset + fileRow * rowBytes;
        uint8_t* d = Row(y);
        if (bits == 24) {
            std::memcpy(d, s, size_t(width_) * 3);
        } else if (bits == 32) {
            // Keeps the first three bytes (B,G,R) of each 4-byte pixel and drops the fourth.
            for (int x = 0; x < width_; ++x, s += 4, d += 3) std::memcpy(d, s, 3);
        } else {
            // Palette indices of 8, 4 or 1 bits, the leftmost pixel in the high bits.
            const int mask = (1 << bits) - 1;
            for (int x = 0, bit = 0; x < width_; ++x, bit += bits, d += 3) {
                // With 4 bits, pixel 3 sits at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, so the
                // low nibble. An index past the palette takes its last entry.
                const int index = std::min<int>((s[bit >> 3] >> (8 - bits - (bit & 7))) & mask, paletteEntries - 1);
                std::memcpy(d, palette + index * paletteStride, 3);
            }
        }
    }
    return true;
}

QByteArray Dib::ToBmpData() const
{
    const int64_t imageBytes = int64_t(stride_) * height_;
    // Header fields not set below stay zero, which means no compression and a colour count of 0.
    QByteArray data(FileHeaderSize + InfoHeaderSize + imageBytes, '\0');
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, uint32_t(data.size()));
    PutLe32(p + 10, FileHeaderSize + InfoHeaderSize);
    uint8_t* info = p + FileHeaderSize;
    PutLe32(info, InfoHeaderSize);
    PutLe32(info + 4, uint32_t(width_));
    // A positive height declares bottom-up rows, so the rows are written in reverse below.
    PutLe32(info + 8, uint32_t(height_));
    PutLe16(info + 12, 1);
    PutLe16(info + 14, 24);
    PutLe32(info + 20, uint32_t(imageBytes));
    PutLe32(info + 24, 3780);  // 96 dpi
    PutLe32(info + 28, 3780);
    uint8_t* pixels = info + InfoHeaderSize;
    // Each row goes out whole with its padding, which SetSizeToOverwrite keeps zeroed.
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels + int64_t(height_ - 1 - y) * stride_, Row(y), stride_);
    return data;
}

bool Dib::SaveBmp(const QString& path) const
{
    return WriteFileAtomically(path, ToBmpData());
}

bool Dib::operator==(const Dib& other) const
{
    // The buffer comparison includes padding; equal sizes mean equal strides, so same-sized
    // bitmaps are compared byte for byte.
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}
