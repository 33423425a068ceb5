/*
 * Checks Dib, a picture held as rows of three bytes per pixel, against BMP files it writes and
 * hand-built ones it must read, and its resizing, clipped copies, masked copies and stretching.
 * Pattern gives pixels that differ by position, so a misplaced pixel shows. PutLe32 and PaletteBmp
 * patch header fields at their byte offsets to build files for LoadBmpData. Each test makes its
 * own Dib, so no state is shared.
 */
#include "platform/Dib.h"
#include "support/Fixtures.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

Dib Pattern(int w, int h)
{
    Dib d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row(y) points at the start of row y, so pixel x begins 3 x bytes in; the uint8_t
            // casts wrap large x and y, e.g. x = 7 gives 280, stored as 24.
            uint8_t* p = d.Row(y) + 3 * x;
            p[0] = uint8_t(x * 40);
            p[1] = uint8_t(y * 50);
            p[2] = uint8_t(x + y);
        }
    return d;
}

void PutLe32(QByteArray& b, int at, uint32_t v)
{
    // Writes v least significant byte first over four existing bytes; b must already be at least
    // at + 4 long.
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

}  // namespace

TEST(Dib, BmpRoundTripKeepsEveryPixel)
{
    TempFolder dir;
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {5, 7}, {80, 60}}) {
        const Dib original = Pattern(w, h);
        const QString path = dir.file(QString("p%1x%2.bmp").arg(w).arg(h));
        ASSERT_TRUE(original.SaveBmp(path));
        // File size: headers plus rows padded to 4 bytes.
        EXPECT_EQ(ReadAll(path).size(), 54 + ((w * 3 + 3) / 4 * 4) * h);
        Dib loaded;
        ASSERT_TRUE(loaded.LoadBmp(path));
        EXPECT_TRUE(loaded == original) << w << "x" << h;
    }
}

TEST(Dib, Reads8BitPaletteAnd32BitFiles)
{
    // 2x1, 8-bit with a two-colour palette, bottom-up.
    QByteArray bmp8(14 + 40 + 8 + 4, '\0');
    bmp8[0] = 'B'; bmp8[1] = 'M';
    // Header fields by offset: 10 pixel data start, 14 info header size, 18 width, 22 height, 26
    // planes, 28 bits per pixel, 46 palette entries used.
    PutLe32(bmp8, 10, 14 + 40 + 8);
    PutLe32(bmp8, 14, 40); PutLe32(bmp8, 18, 2); PutLe32(bmp8, 22, 1);
    bmp8[26] = 1; bmp8[28] = 8;
    PutLe32(bmp8, 46, 2);
    const char palette[] = {10, 20, 30, 0, 40, 50, 60, 0};
    for (int i = 0; i < 8; ++i) bmp8[54 + i] = palette[i];
    // Pixel 0 has index 1 and pixel 1 index 0, so the row reads (40,50,60) then (10,20,30),
    // palette bytes copied in file order.
    bmp8[62] = 1; bmp8[63] = 0;
    Dib d;
    ASSERT_TRUE(d.LoadBmpData(bmp8));
    ASSERT_EQ(d.Width(), 2);
    EXPECT_EQ(d.Row(0)[0], 40); EXPECT_EQ(d.Row(0)[2], 60);
    EXPECT_EQ(d.Row(0)[3], 10); EXPECT_EQ(d.Row(0)[5], 30);

    // 1x2, 32-bit, top-down (negative height).
    QByteArray bmp32(14 + 40 + 8, '\0');
    bmp32[0] = 'B'; bmp32[1] = 'M';
    PutLe32(bmp32, 10, 54);
    PutLe32(bmp32, 14, 40); PutLe32(bmp32, 18, 1); PutLe32(bmp32, 22, uint32_t(-2));
    bmp32[26] = 1; bmp32[28] = 32;
    // Each 32-bit pixel's fourth byte (offsets 57 and 61) is left 0 and must be dropped, so row 1
    // holds 4, 5, 6.
    bmp32[54] = 1; bmp32[55] = 2; bmp32[56] = 3; bmp32[58] = 4; bmp32[59] = 5; bmp32[60] = 6;
    ASSERT_TRUE(d.LoadBmpData(bmp32));
    EXPECT_EQ(d.Height(), 2);
    EXPECT_EQ(d.Row(0)[0], 1);
    EXPECT_EQ(d.Row(1)[2], 6);
}

// A bottom-up palette BMP of `bits` bits per pixel whose pixel (x, y) has
// palette index (x + 2y) modulo the palette's size; palette entry i is
// (i, 10 i, 20 i) as B, G, R.
static QByteArray PaletteBmp(int bits, int width, int height)
{
    // Rows are padded to whole 32-bit words: 4 bits at width 33 is 132 bits, so (132 + 31) / 32 *
    // 4 = 20 bytes.
    const int entries = 1 << bits, rowBytes = (width * bits + 31) / 32 * 4;
    const int pixelOffset = 14 + 40 + entries * 4;
    QByteArray bmp(pixelOffset + rowBytes * height, '\0');
    bmp[0] = 'B'; bmp[1] = 'M';
    PutLe32(bmp, 10, uint32_t(pixelOffset));
    // Offset 46 stays 0, so the reader must take the palette size as 1 << bits.
    PutLe32(bmp, 14, 40); PutLe32(bmp, 18, uint32_t(width)); PutLe32(bmp, 22, uint32_t(height));
    bmp[26] = 1; bmp[28] = char(bits);
    for (int i = 0; i < entries; ++i) {
        bmp[54 + i * 4] = char(i);
        bmp[55 + i * 4] = char(10 * i);
        bmp[56 + i * 4] = char(20 * i);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = (x + 2 * y) % entries, bit = x * bits;
            char& byte = bmp[pixelOffset + (height - 1 - y) * rowBytes + bit / 8];
            // The first pixel goes in the high bits: with 4 bits, x = 1 starts at bit 4 and shifts
            // by 8 - 4 - 4 = 0, the low nibble.
            byte = char(uchar(byte) | index << (8 - bits - bit % 8));
        }
    return bmp;
}

// Monochrome and 16-colour files, with rows that end inside a byte.
TEST(Dib, ReadsOneAndFourBitPaletteFiles)
{
    for (const int bits : {1, 4, 8})
        for (const int width : {1, 3, 9, 33}) {
            Dib d;
            ASSERT_TRUE(d.LoadBmpData(PaletteBmp(bits, width, 3))) << bits << " bits, width " << width;
            ASSERT_EQ(d.Width(), width);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const int index = (x + 2 * y) % (1 << bits);
                    const uint8_t* p = d.Row(y) + 3 * x;
                    // The expected colours wrap like the written palette, e.g. 8 bits at index 14
                    // gives 20 * 14 = 280, stored as 24.
                    ASSERT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{index, uint8_t(10 * index), uint8_t(20 * index)}))
                        << bits << " bits, width " << width << " at " << x << "," << y;
                }
        }
}

TEST(Dib, HostileBmpHeadersAreRefusedWithoutAllocating)
{
    const Dib good = Pattern(4, 4);
    const QByteArray valid = good.ToBmpData();
    struct Case {
        const char* name;
        int offset;
        uint32_t value;
    };
    const Case cases[] = {
        {"huge width and height", 18, 100000},
        {"pixels past the end", 10, 100000},
        {"negative width", 18, uint32_t(-4)},
        {"compressed", 30, 1},
        {"header size too small", 14, 8},
    };
    for (const Case& c : cases) {
        QByteArray bad = valid;
        PutLe32(bad, c.offset, c.value);
        // The huge case needs a huge height too, so that it is the pixel count, not one odd field,
        // that is refused.
        if (c.offset == 18 && c.value == 100000) PutLe32(bad, 22, 100000);
        Dib d;
        EXPECT_FALSE(d.LoadBmpData(bad)) << c.name;
        // A refused file must leave the Dib empty, not half loaded.
        EXPECT_TRUE(d.IsEmpty()) << c.name;
    }
    Dib d;
    // 60 bytes is the 54-byte header plus 6 pixel bytes, short of four 12-byte rows.
    EXPECT_FALSE(d.LoadBmpData(valid.left(60))) << "truncated";
    EXPECT_FALSE(d.LoadBmpData("BM")) << "header only";
}

TEST(Dib, SizeLimitAndClippedCopies)
{
    Dib huge;
    EXPECT_FALSE(huge.SetSize(100000, 100000));
    EXPECT_TRUE(huge.IsEmpty());

    Dib target(4, 4);
    target.Fill(9, 9, 9);
    const Dib source = Pattern(4, 4);
    // Source columns 2 and 3 land at target columns -1 and 0, so only one column is copied; source
    // rows 2 and 3 fill target rows 0 and 1, and rows 2 and 3 keep the fill.
    target.CopyRect(source, 2, 2, 10, 10, -1, 0);  // clipped on every side
    EXPECT_EQ(target.Row(0)[0], source.Row(2)[9]);  // source pixel (3, 2)
    EXPECT_EQ(target.Row(3)[0], 9);

    Dib ored(1, 1), anded(1, 1);
    ored.Fill(0x0F, 0x0F, 0x0F);
    anded.Fill(0x0F, 0x0F, 0x0F);
    Dib mask(1, 1);
    mask.Fill(0xF0, 0x3C, 0xFF);
    ored.CopyRect(mask, 0, 0, 1, 1, 0, 0, Dib::CopyMode::Or);
    anded.CopyRect(mask, 0, 0, 1, 1, 0, 0, Dib::CopyMode::And);
    // Or: 0x0F | 0xFF = 0xFF in the third byte; And: 0x0F & 0x3C = 0x0C in the second.
    EXPECT_EQ(ored.Row(0)[2], 0xFF);
    EXPECT_EQ(anded.Row(0)[1], 0x0C);
}

// A picture keeps its block when it shrinks, and a block is only ever
// handed out unfilled to a caller that says it writes every byte.
TEST(Dib, EveryNewSizeIsBlackAgainWhateverTheBlockHeld)
{
    Dib d(64, 64);
    d.Fill(200, 100, 50);
    const struct { int width, height; } sizes[] = {{16, 16}, {64, 64}, {32, 100}, {300, 300}, {64, 64}};
    for (const auto& s : sizes) {
        // The sizes shrink, grow and return to one seen before; each time the whole block must
        // read as zero although it was just filled.
        ASSERT_TRUE(d.SetSize(s.width, s.height));
        const size_t bytes = size_t(d.Stride()) * size_t(d.Height());
        EXPECT_EQ(std::count(d.Bits(), d.Bits() + bytes, 0), ptrdiff_t(bytes)) << s.width << "x" << s.height;
        d.Fill(200, 100, 50);
    }
    ASSERT_TRUE(d.SetSizeToOverwrite(7, 5));
    // 7 pixels are 21 bytes, rounded up to 24; the 3 padding bytes must be zero though the pixels
    // are not cleared.
    EXPECT_EQ(d.Stride(), 24);
    EXPECT_EQ(d.Height(), 5);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(std::count(d.Row(y) + 21, d.Row(y) + 24, 0), 3) << "padding of row " << y;
    EXPECT_FALSE(d.SetSizeToOverwrite(100000, 100000));
    EXPECT_TRUE(d.IsEmpty());
}

TEST(Dib, StretchDoublesEachPixel)
{
    const Dib source = Pattern(2, 2);
    Dib target(4, 4);
    target.StretchFrom(source, 0, 0, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(0, memcmp(target.Row(y) + 3 * x, source.Row(y / 2) + 3 * (x / 2), 3));
}
