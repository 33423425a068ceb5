// Turning a plug-in's bitmap blocks into a Dib: each pixel layout a plug-in
// may hand back, and headers that lie about the blocks. The blocks are
// vectors of exactly the size given, so a read past one is caught by the
// address checker of the sanitizer run.
#include "decode/SpiBitmap.h"
#include "plugins/SusiePlugin.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds an info block: a SpiBitmapInfoHeader with biSize set to its own size and one plane, then
// each table entry as 4 raw bytes. The vector is exactly header plus table, so a biClrUsed above
// the table's size leaves the palette running past the block's end.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression = SPI_BI_RGB,
                            uint32_t colours = 0, std::vector<uint32_t> table = {})
{
    SpiBitmapInfoHeader h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = compression;
    h.biClrUsed = colours;
    std::vector<uint8_t> block(sizeof h + table.size() * 4);
    std::memcpy(block.data(), &h, sizeof h);
    if (!table.empty()) std::memcpy(block.data() + sizeof h, table.data(), table.size() * 4);
    return block;
}

// Assumes 3 bytes per pixel in a Dib row, in B,G,R order, which is what every case below expects.
std::vector<uint8_t> Bgr(const Dib& d, int x, int y)
{
    const uint8_t* p = d.Row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

// Passes no error string; the second test calls ToDib itself to see the message.
bool Convert(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits, Dib& out)
{
    return SpiBitmap::ToDib(info.data(), info.size(), bits.data(), bits.size(), out);
}

TEST(SpiBitmap, ReadsEveryPixelLayout)
{
    const std::vector<uint32_t> palette = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};  // x,R,G,B as B,G,R,0
    // Rows are padded to 4 bytes, hence the trailing zeros. In the 1-bit case 0b01000000 gives
    // index 0 then 1: palette[0] 0x00FF0000 lies in memory as 00 00 FF 00, so B,G,R is 0,0,FF. In
    // the 4-bit case the high nibble 3 comes first. Both 8-bit cases put indices 2,1 in the top
    // row, which is last in the block when the height is positive. Index 200 lies past the two
    // colours used and reads black. In the 32-bit fields case the red mask 0xFF takes the first
    // byte.
    struct Case {
        const char* name;
        std::vector<uint8_t> info, bits;
        // Expected B,G,R of (0,0) and (1,0) in the top row.
        std::vector<uint8_t> first, second;
    } cases[] = {
        {"1-bit", Header(2, 1, 1, SPI_BI_RGB, 2, palette), {0b01000000, 0, 0, 0}, {0, 0, 0xFF}, {0, 0xFF, 0}},
        {"4-bit", Header(2, 1, 4, SPI_BI_RGB, 4, palette), {0x32, 0, 0, 0}, {0xFF, 0xFF, 0xFF}, {0xFF, 0, 0}},
        {"8-bit top-down", Header(2, -2, 8, SPI_BI_RGB, 4, palette), {2, 1, 0, 0, 0, 0, 0, 0}, {0xFF, 0, 0}, {0, 0xFF, 0}},
        {"8-bit bottom-up", Header(2, 2, 8, SPI_BI_RGB, 4, palette), {0, 0, 0, 0, 2, 1, 0, 0}, {0xFF, 0, 0}, {0, 0xFF, 0}},
        {"8-bit index past palette", Header(2, 1, 8, SPI_BI_RGB, 2, palette), {200, 1, 0, 0}, {0, 0, 0}, {0, 0xFF, 0}},
        {"16-bit 5-5-5", Header(2, 1, 16), {0x00, 0x7C, 0x1F, 0x00}, {0, 0, 0xFF}, {0xFF, 0, 0}},
        {"16-bit 5-6-5 fields", Header(2, 1, 16, SPI_BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}), {0xE0, 0x07, 0x00, 0xF8}, {0, 0xFF, 0}, {0, 0, 0xFF}},
        {"24-bit", Header(2, 1, 24), {1, 2, 3, 4, 5, 6, 0, 0}, {1, 2, 3}, {4, 5, 6}},
        {"32-bit", Header(2, 1, 32), {1, 2, 3, 99, 4, 5, 6, 99}, {1, 2, 3}, {4, 5, 6}},
        {"32-bit fields R,G,B,A", Header(2, 1, 32, SPI_BI_BITFIELDS, 0, {0xFF, 0xFF00, 0xFF0000}), {1, 2, 3, 99, 4, 5, 6, 99}, {3, 2, 1}, {6, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib out;
        ASSERT_TRUE(Convert(c.info, c.bits, out));
        EXPECT_EQ(Bgr(out, 0, 0), c.first);
        EXPECT_EQ(Bgr(out, 1, 0), c.second);
    }
}

TEST(SpiBitmap, HeadersThatLieAreReadErrors)
{
    // Four rows of 8 bytes: 2 pixels of 3 bytes is 6, padded to 8. Height 5 needs 40 bytes, and
    // width 3 needs 12-byte rows, 48 in all.
    const std::vector<uint8_t> fourRows(4 * 8);
    auto cut = [](std::vector<uint8_t> info, size_t size) {
        info.resize(size);
        return info;
    };
    // Overwrites biSize, the first 4 bytes, in host byte order.
    auto withSize = [](std::vector<uint8_t> info, uint32_t biSize) {
        std::memcpy(info.data(), &biSize, 4);
        return info;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> info, bits;
    } cases[] = {
        {"rows beyond the block", Header(2, 5, 24), fourRows},
        {"width beyond the rows", Header(3, 4, 24), fourRows},
        {"negative width", Header(-2, 4, 24), fourRows},
        {"zero height", Header(2, 0, 24), fourRows},
        {"most negative height", Header(2, INT32_MIN, 24), fourRows},
        {"absurd size", Header(100000, 100000, 24), fourRows},
        {"header shorter than a header", cut(Header(2, 4, 24), 39), fourRows},
        {"header size beyond its block", withSize(Header(2, 4, 24), 41), fourRows},
        {"header size below a header", withSize(Header(2, 4, 24), 12), fourRows},
        {"palette beyond its block", Header(2, 4, 8, SPI_BI_RGB, 16, {0, 0}), fourRows},
        {"more colours than the depth has", Header(2, 4, 1, SPI_BI_RGB, 3, {0, 0, 0}), fourRows},
        {"bit fields beyond the block", Header(2, 4, 32, SPI_BI_BITFIELDS), fourRows},
        {"bit fields on 24 bits", Header(2, 4, 24, SPI_BI_BITFIELDS, 0, {1, 2, 3}), fourRows},
        {"compressed", Header(2, 4, 8, 1, 2, {0, 0}), fourRows},
        {"unknown depth", Header(2, 4, 7), fourRows},
        {"no rows at all", Header(2, 4, 24), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty, so the IsEmpty check shows that a failure clears the output.
        Dib out(5, 5);
        QString error;
        // An empty rows vector goes in as a null pointer with size 0.
        EXPECT_FALSE(SpiBitmap::ToDib(c.info.data(), c.info.size(), c.bits.empty() ? nullptr : c.bits.data(),
                                      c.bits.size(), out, &error));
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
