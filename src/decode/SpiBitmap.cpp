/*
 * Converts the bitmap a plug-in returns, an info block holding the header and a colour table or
 * masks plus a separate block of rows, into rows of three bytes per pixel in blue, green, red
 * order. Reader::Open checks the header, size, kind, table and row block against the given sizes
 * and keeps only what ReadRows needs. ReadRows converts rows top first, flipping bottom-up
 * storage, and ToDib chains Open, SetSize and ReadRows into a Dib.
 */
#include "decode/SpiBitmap.h"

#include "plugins/SusiePlugin.h"

#include <bit>
#include <cstring>

namespace SpiBitmap {

namespace {

constexpr size_t HeaderSize = sizeof(SpiBitmapInfoHeader);
// Every offset below assumes the 40-byte info header.
static_assert(HeaderSize == 40);

bool Fail(QString* error, const char* why)
{
    if (error) *error = QString::fromLatin1(why);
    return false;
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (!max) return 0;
        return uint8_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

// memcpy allows an unaligned read.
uint32_t Le32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }

}  // namespace

bool Reader::Open(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                  QString* error)
{
    *this = Reader{};
    if (!info || infoSize < HeaderSize) return Fail(error, "Bitmap header missing or short");
    SpiBitmapInfoHeader h;
    std::memcpy(&h, info, HeaderSize);
    // biSize marks where the colour table or masks begin, so it must lie within the info block.
    if (h.biSize < HeaderSize || h.biSize > infoSize) return Fail(error, "Bitmap header size beyond its block");

    const int64_t height = h.biHeight;
    if (h.biWidth <= 0 || height == 0) return Fail(error, "Bitmap without pixels");
    // A negative height means rows are stored top first.
    const int64_t rows = height < 0 ? -height : height;
    if (int64_t(h.biWidth) * rows > Dib::MaxPixels) return Fail(error, "Bitmap larger than a photo may be");

    const int bitCount = h.biBitCount;
    const bool depthKnown = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                            bitCount == 24 || bitCount == 32;
    const bool fields = h.biCompression == SPI_BI_BITFIELDS;
    // Only uncompressed pixels and, at 16 or 32 bits, bit-field masks are accepted.
    if (!depthKnown || (h.biCompression != SPI_BI_RGB && !fields) || (fields && bitCount != 16 && bitCount != 32))
        return Fail(error, "Bitmap of an unsupported kind");

    // The colour table follows the header; with a longer header the bit
    // fields lie inside it.
    if (bitCount <= 8) {
        const uint32_t most = 1u << bitCount;
        // A count of zero means the full table; example: 4 bits gives 16 entries of 4 bytes, of
        // which the first 3 are kept.
        const uint32_t used = h.biClrUsed ? h.biClrUsed : most;
        if (used > most || h.biSize + size_t(used) * 4 > infoSize) return Fail(error, "Colour table beyond its block");
        for (uint32_t i = 0; i < used; ++i) std::memcpy(&palette_[i * 3], info + h.biSize + i * 4, 3);
    } else if (fields) {
        // Headers of 52 bytes or more hold the masks right after the first 40 bytes; shorter ones
        // are followed by them at biSize.
        const size_t masksAt = h.biSize >= 52 ? HeaderSize : h.biSize;
        if (masksAt + 12 > infoSize) return Fail(error, "Colour masks beyond their block");
        for (int i = 0; i < 3; ++i) masks_[i] = Le32(info + masksAt + 4 * i);
    } else if (bitCount == 16) {
        // Without masks, 16 bits are 5-5-5 and 32 bits 8-8-8.
        masks_[0] = 0x7C00; masks_[1] = 0x03E0; masks_[2] = 0x001F;
    } else if (bitCount == 32) {
        masks_[0] = 0xFF0000; masks_[1] = 0xFF00; masks_[2] = 0xFF;
    }

    // Rows are whole 32-bit words; the row block must hold every one of them.
    const size_t stride = size_t((int64_t(h.biWidth) * bitCount + 31) / 32 * 4);
    // Dividing rather than multiplying stride by rows keeps the check free of overflow.
    if (!bits || bitsSize / stride < size_t(rows)) {
        *this = Reader{};
        return Fail(error, "Bitmap rows beyond their block");
    }
    bits_ = bits;
    width_ = h.biWidth;
    height_ = int(rows);
    bitCount_ = bitCount;
    bottomUp_ = height > 0;
    stride_ = stride;
    return true;
}

// Only top-first 24-bit rows already match the output layout, so only they are offered for direct
// use.
const uint8_t* Reader::DibRows() const { return bitCount_ == 24 && !bottomUp_ ? bits_ : nullptr; }

void Reader::ReadRows(int first, int count, uint8_t* dst, size_t dstStride) const
{
    for (int y = first; y < first + count && y < height_; ++y, dst += dstStride) {
        // Bottom-up storage puts output row 0 in the last stored row.
        const int stored = bottomUp_ ? height_ - 1 - y : y;
        ConvertRow(bits_ + size_t(stored) * stride_, dst);
    }
}

void Reader::ConvertRow(const uint8_t* src, uint8_t* dst) const
{
    const int w = width_;
    switch (bitCount_) {
    case 24: std::memcpy(dst, src, size_t(w) * 3); return;
    case 1: case 4: case 8: {
        const int bpp = bitCount_, perByte = 8 / bpp, mask = (1 << bpp) - 1;
        for (int x = 0; x < w; ++x) {
            // Pixels fill each byte from its high bits: at 4 bits, x = 1 gives shift 8 − 4 × 2 =
            // 0, the low nibble.
            const int shift = 8 - bpp * (x % perByte + 1);
            const int index = (src[x / perByte] >> shift) & mask;
            std::memcpy(dst + x * 3, &palette_[size_t(index) * 3], 3);
        }
        return;
    }
    default: break;
    }
    const Channel r(masks_[0]), g(masks_[1]), b(masks_[2]);
    const int bytes = bitCount_ / 8;
    for (int x = 0; x < w; ++x, src += bytes, dst += 3) {
        // A 16-bit pixel is built from two bytes, low byte first.
        const uint32_t pixel = bytes == 2 ? uint32_t(src[0] | src[1] << 8) : Le32(src);
        dst[0] = b(pixel);
        dst[1] = g(pixel);
        dst[2] = r(pixel);
    }
}

bool ToDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, Dib& out, QString* error)
{
    Reader reader;
    if (!reader.Open(info, infoSize, bits, bitsSize, error)) {
        out.Clear();
        return false;
    }
    // SetSize failing is the one error Open does not describe, so its text is set here.
    if (!out.SetSize(reader.Width(), reader.Height())) {
        out.Clear();
        return Fail(error, "Out of memory for the bitmap");
    }
    reader.ReadRows(0, reader.Height(), out.Bits(), size_t(out.Stride()));
    return true;
}

}  // namespace SpiBitmap
