/*
 * Converts a plug-in bitmap, described by a header block and a row block, into a 24-bit B,G,R Dib.
 * ToDib checks the declared header size, the dimensions against Dib::MaxPixels, the pixel kind,
 * the colour table and the row block size. Only after all of these pass does it size the output,
 * and each failure goes through Fail. ReadColourTable fills a Layout with a palette or three
 * channel masks. ConvertRow then turns one source row into B,G,R bytes, using palette lookup, a
 * direct copy or per-channel scaling through Channel.
 */
#include "display/SpiBitmap.h"

#include "plugins/SusiePlugin.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr size_t HeaderSize = sizeof(SpiBitmapInfoHeader);
static_assert(HeaderSize == 40);

// Clearing out means a caller never keeps a half-written picture; error is filled only when the
// caller passes one.
bool Fail(Dib& out, QString* error, const char* why)
{
    out.Clear();
    if (error) *error = QString::fromLatin1(why);
    return false;
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    // shift is the mask's trailing zero count and max is the mask shifted down; for example 0x03E0
    // gives shift 5 and max 31. A zero mask makes the channel always read 0.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (!max) return 0;
        // Scales with rounding: in a 5-bit field 31 gives 255, and 16 gives (4080 + 15) / 31 =
        // 132.
        return uint8_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

struct Layout {
    int width = 0, height = 0;
    bool bottomUp = true;
    int bitCount = 0;
    size_t stride = 0;
    // Zero-initialised, so indices past the entries read from the table come out black.
    std::array<uint8_t, 256 * 3> palette{};  // B,G,R; unlisted entries black
    uint32_t masks[3] = {0, 0, 0};           // red, green, blue
};

// memcpy reads four bytes at any alignment, in host byte order.
uint32_t Le32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }

// Reads the palette or the bit fields that follow the header; false when the
// header says they are there but the block ends first.
bool ReadColourTable(const uint8_t* info, size_t infoSize, const SpiBitmapInfoHeader& h,
                     Layout& l)
{
    // The colour table starts right after the header, at the size the header declares for itself.
    const size_t tableAt = h.biSize;
    if (l.bitCount <= 8) {
        const uint32_t most = 1u << l.bitCount;
        // A biClrUsed of 0 means a full table, for example 256 entries at 8 bits.
        const uint32_t used = h.biClrUsed ? h.biClrUsed : most;
        if (used > most) return false;
        // An 8-bit table of 256 entries needs 1024 bytes after the header.
        if (tableAt + size_t(used) * 4 > infoSize) return false;
        for (uint32_t i = 0; i < used; ++i)
            std::memcpy(&l.palette[i * 3], info + tableAt + i * 4, 3);
        return true;
    }
    if (h.biCompression == SPI_BI_BITFIELDS) {
        // A 40-byte header keeps its masks after it; longer ones inside it.
        const size_t masksAt = h.biSize >= 52 ? 40 : tableAt;
        if (masksAt + 12 > infoSize) return false;
        for (int i = 0; i < 3; ++i) l.masks[i] = Le32(info + masksAt + 4 * i);
        return true;
    }
    // Without bit fields, 16 bits means 5-5-5, and 32 bits means 8-8-8 with the top byte ignored.
    // 24-bit rows need no masks.
    if (l.bitCount == 16) { l.masks[0] = 0x7C00; l.masks[1] = 0x03E0; l.masks[2] = 0x001F; }
    if (l.bitCount == 32) { l.masks[0] = 0xFF0000; l.masks[1] = 0xFF00; l.masks[2] = 0xFF; }
    return true;
}

void ConvertRow(const Layout& l, const uint8_t* src, uint8_t* dst)
{
    const int w = l.width;
    switch (l.bitCount) {
    case 24: std::memcpy(dst, src, size_t(w) * 3); return;
    case 1: case 4: case 8: {
        const int bpp = l.bitCount, perByte = 8 / bpp, mask = (1 << bpp) - 1;
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel sits in the high bits: at 4 bits x=0 shifts by 4 and x=1 by 0; at
            // 1 bit x=0 shifts by 7.
            const int shift = 8 - bpp * (x % perByte + 1);
            const int index = (src[x / perByte] >> shift) & mask;
            // The index is at most 255, so it always falls inside the 256-entry palette.
            std::memcpy(dst + x * 3, &l.palette[index * 3], 3);
        }
        return;
    }
    default: break;
    }
    const Channel r(l.masks[0]), g(l.masks[1]), b(l.masks[2]);
    const int bytes = l.bitCount / 8;
    for (int x = 0; x < w; ++x, src += bytes, dst += 3) {
        // 16-bit pixels are built low byte first from two bytes.
        const uint32_t pixel = bytes == 2 ? uint32_t(src[0] | src[1] << 8) : Le32(src);
        dst[0] = b(pixel);
        dst[1] = g(pixel);
        dst[2] = r(pixel);
    }
}

}  // namespace

bool SpiBitmap::ToDib(const uint8_t* info, size_t infoSize, const uint8_t* bits,
                      size_t bitsSize, Dib& out, QString* error)
{
    if (!info || infoSize < HeaderSize) return Fail(out, error, "Bitmap header missing or short");
    SpiBitmapInfoHeader h;
    std::memcpy(&h, info, HeaderSize);
    if (h.biSize < HeaderSize || h.biSize > infoSize)
        return Fail(out, error, "Bitmap header size beyond its block");

    Layout l;
    l.bitCount = h.biBitCount;
    const int64_t height = h.biHeight;
    if (h.biWidth <= 0 || height == 0) return Fail(out, error, "Bitmap without pixels");
    // The product is taken in 64 bits and the height is negated as int64, so a huge or
    // most-negative height cannot overflow before the limit check.
    if (int64_t(h.biWidth) * (height < 0 ? -height : height) > Dib::MaxPixels)
        return Fail(out, error, "Bitmap larger than a photo may be");
    l.width = h.biWidth;
    l.height = int(height < 0 ? -height : height);
    l.bottomUp = height > 0;

    const bool depthKnown = l.bitCount == 1 || l.bitCount == 4 || l.bitCount == 8 ||
                            l.bitCount == 16 || l.bitCount == 24 || l.bitCount == 32;
    const bool fields = h.biCompression == SPI_BI_BITFIELDS;
    // Only uncompressed pictures, or bit fields at 16 or 32 bits, pass this check.
    if (!depthKnown || (h.biCompression != SPI_BI_RGB && !fields) ||
        (fields && l.bitCount != 16 && l.bitCount != 32))
        return Fail(out, error, "Bitmap of an unsupported kind");
    if (!ReadColourTable(info, infoSize, h, l)) return Fail(out, error, "Colour table beyond its block");

    // Rows are whole 32-bit words; the row block must hold every one of them.
    l.stride = size_t((int64_t(l.width) * l.bitCount + 31) / 32 * 4);
    // Dividing instead of multiplying stride by height avoids overflow. The stride is at least 4
    // because the width is positive.
    if (!bits || bitsSize / l.stride < size_t(l.height))
        return Fail(out, error, "Bitmap rows beyond their block");

    if (!out.SetSize(l.width, l.height)) return Fail(out, error, "Out of memory for the bitmap");
    for (int y = 0; y < l.height; ++y) {
        // A bottom-up picture fills output row 0 from the block's last row.
        const int srcRow = l.bottomUp ? l.height - 1 - y : y;
        ConvertRow(l, bits + size_t(srcRow) * l.stride, out.Row(y));
    }
    return true;
}
