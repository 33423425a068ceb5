/*
 * Tests TiffReader on files built byte by byte. TiffLayout writes a small uncompressed RGB TIFF
 * with a chosen byte order, strip count and offset type, and ExpectPicture checks each pixel
 * against the Red, Green and Blue formulas. The damage tests patch that good file at fixed offsets
 * to give lying sizes, offsets and counts. For each, ReadData must return Damaged and leave the
 * Dib empty. A last loop damages random header bytes 500 times and requires that a filled Dib go
 * with Decoded and only with it.
 */
#include "decode/TiffReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// The colour of pixel (x, y) in the pictures the builder writes.
uint8_t Red(int x, int y) { return uint8_t(x * 20 + 1); }
uint8_t Green(int x, int y) { return uint8_t(y * 30 + 2); }
uint8_t Blue(int x, int y) { return uint8_t(x * 7 + y * 3 + 3); }

// Writes a small uncompressed RGB TIFF: header, the IFD at offset 8, the
// strip offset array (when it does not fit inline), then the strips.
struct TiffLayout {
    bool intel = true;
    uint32_t width = 4, height = 6;
    uint32_t strips = 1;
    uint16_t offsetType = 4;  // 3 SHORT, 4 LONG
    uint32_t compression = 1;
    bool withStrips = true;
    // Written into the header only; Build always places the IFD at 8.
    uint32_t headerIfdOffset = 8;

    // Intel order writes the low byte first, Motorola the high byte.
    QByteArray u16(uint32_t v) const
    {
        const char lo = char(v), hi = char(v >> 8);
        QByteArray b(2, '\0');
        b[0] = intel ? lo : hi;
        b[1] = intel ? hi : lo;
        return b;
    }
    QByteArray u32(uint32_t v) const
    {
        return intel ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF);
    }
    QByteArray entry(uint16_t tag, uint16_t type, uint32_t count, QByteArray value) const
    {
        // An IFD entry is 12 bytes. The value is padded or cut to its 4-byte field, so a SHORT
        // sits in the field's first two bytes in either order.
        return u16(tag) + u16(type) + u32(count) + value.leftJustified(4, '\0', true);
    }

    QByteArray Build() const
    {
        const int entries = withStrips ? 5 : 4;
        // Where the strip offset array goes: 8 header bytes, the 2-byte entry count, 12 per entry
        // and the 4-byte next-IFD link. With 5 entries that is 74.
        const uint32_t arrayAt = 8 + 2 + entries * 12 + 4;
        const bool isShort = offsetType == 3;
        // Offsets fit inline when they fill at most 4 bytes: two SHORTs or one LONG.
        const bool inlineOffsets = strips <= (isShort ? 2u : 1u);
        const uint32_t arrayBytes = inlineOffsets ? 0 : strips * (isShort ? 2 : 4);
        // Integer division, so rows left over are never written. Three LONG strips of a 4x6
        // picture: array at 74, 12 bytes long, data at 86, 2 rows of 12 bytes per strip, offsets
        // 86, 110 and 134.
        const uint32_t rowsPerStrip = height / strips;
        const uint32_t stripBytes = rowsPerStrip * width * 3;
        const uint32_t dataAt = arrayAt + arrayBytes;

        QByteArray offsets;
        for (uint32_t s = 0; s < strips; ++s)
            offsets += isShort ? u16(dataAt + s * stripBytes) : u32(dataAt + s * stripBytes);

        QByteArray file = (intel ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4)) + u32(headerIfdOffset);
        file += u16(entries);
        file += entry(256, 3, 1, u16(width));
        file += entry(257, 4, 1, u32(height));
        file += entry(258, 3, 3, u32(0));  // BitsPerSample: not read
        file += entry(259, 3, 1, u16(compression));
        if (withStrips)
            file += entry(273, offsetType, strips, inlineOffsets ? offsets : u32(arrayAt));
        file += u32(0);
        if (!inlineOffsets) file += offsets;
        for (uint32_t y = 0; y < rowsPerStrip * strips; ++y)
            for (uint32_t x = 0; x < width; ++x)
                file += QByteArray(1, char(Red(x, y))) + char(Green(x, y)) + char(Blue(x, y));
        return file;
    }
};

// Rows below filledRows must hold the builder's colours, the rest black.
void ExpectPicture(const Dib& dib, int width, int height, int filledRows)
{
    ASSERT_EQ(dib.Width(), width);
    ASSERT_EQ(dib.Height(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dib pixels are B,G,R, so red is p[2].
            const uint8_t* p = dib.Row(y) + x * 3;
            const bool filled = y < filledRows;
            EXPECT_EQ(p[2], filled ? Red(x, y) : 0) << x << "," << y;
            EXPECT_EQ(p[1], filled ? Green(x, y) : 0) << x << "," << y;
            EXPECT_EQ(p[0], filled ? Blue(x, y) : 0) << x << "," << y;
        }
}

// Little-endian only, so it patches files built in Intel order.
void PutU32Le(QByteArray& bytes, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

}  // namespace

TEST(TiffReader, ReadsEveryStripLayoutInBothByteOrders)
{
    struct Case { bool intel; uint16_t type; uint32_t strips; };
    // Covers one inline LONG, two inline SHORTs and arrays of both types, in both orders; 6 strips
    // means one row each.
    const Case cases[] = {
        {true, 4, 1}, {true, 4, 3}, {true, 3, 1}, {true, 3, 2}, {true, 3, 3},
        {false, 4, 1}, {false, 4, 2}, {false, 3, 2}, {false, 3, 6},
    };
    for (const Case& c : cases) {
        TiffLayout layout;
        layout.intel = c.intel;
        layout.offsetType = c.type;
        layout.strips = c.strips;
        Dib dib;
        SCOPED_TRACE(testing::Message() << "intel " << c.intel << " type " << c.type << " strips " << c.strips);
        ASSERT_EQ(TiffReader::ReadData(layout.Build(), dib), TiffReader::Result::Decoded);
        ExpectPicture(dib, 4, 6, 6);
    }
}

TEST(TiffReader, TakesTheFirstIfdAtOffsetEightWhateverTheHeaderSays)
{
    TiffLayout layout;
    layout.headerIfdOffset = 0xFFFFFF00;
    Dib dib;
    ASSERT_EQ(TiffReader::ReadData(layout.Build(), dib), TiffReader::Result::Decoded);
    ExpectPicture(dib, 4, 6, 6);
}

TEST(TiffReader, HeightNotAMultipleOfTheStripsLeavesTheLastRowsBlack)
{
    TiffLayout layout;
    layout.height = 7;
    layout.strips = 3;  // two rows per strip: row 6 is never read
    TempFolder dir;
    Dib dib;
    // Read goes through a file on disk rather than ReadData.
    ASSERT_EQ(TiffReader::Read(dir.write("odd.tif", layout.Build()), dib), TiffReader::Result::Decoded);
    ExpectPicture(dib, 4, 7, 6);
}

TEST(TiffReader, RefusesCompressedFilesAndReportsMissingStrips)
{
    TiffLayout compressed;
    // Compression 5 gives Compressed, not Damaged, and clears the non-empty 3x3 Dib.
    compressed.compression = 5;
    Dib dib(3, 3);
    EXPECT_EQ(TiffReader::ReadData(compressed.Build(), dib), TiffReader::Result::Compressed);
    EXPECT_TRUE(dib.IsEmpty());
    TiffLayout stripless;
    stripless.withStrips = false;
    EXPECT_EQ(TiffReader::ReadData(stripless.Build(), dib), TiffReader::Result::NoStrips);
}

TEST(TiffReader, HostileHeadersAreReadErrors)
{
    const QByteArray good = TiffLayout().Build();
    // Entry layout: IFD at 8, entries from 10; 256 is entry 0, 257 entry 1, 273 entry 4.
    const int widthValue = 10 + 0 * 12 + 8, heightValue = 10 + 1 * 12 + 8;
    const int stripCount = 10 + 4 * 12 + 4, stripValue = 10 + 4 * 12 + 8;

    struct Case { const char* name; QByteArray bytes; };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray()});
    cases.push_back({"header only", good.left(9)});
    // The count still says 5 entries, but 40 bytes end inside the third.
    cases.push_back({"entries past the end", good.left(40)});
    QByteArray huge = good;
    // Byte 12 is the type field of entry 0; with 4 (LONG) the whole 4-byte value counts.
    huge[10 + 2] = 4;  // width as LONG: 100000 x 100000
    PutU32Le(huge, widthValue, 100000);
    PutU32Le(huge, heightValue, 100000);
    cases.push_back({"absurd size", huge});
    QByteArray wide = good;
    wide[widthValue] = char(0xFF);
    wide[widthValue + 1] = char(0xFF);  // 65535 wide: strips run past the end
    cases.push_back({"strip past the end", wide});
    QByteArray farStrip = good;
    PutU32Le(farStrip, stripValue, 0x7FFFFFF0);
    cases.push_back({"strip offset past the end", farStrip});
    QByteArray manyStrips = good;
    PutU32Le(manyStrips, stripCount, 0xFFFFFFFF);
    cases.push_back({"strip count past the end", manyStrips});
    QByteArray noStrips = good;
    PutU32Le(noStrips, stripCount, 0);
    cases.push_back({"zero strips", noStrips});
    QByteArray moreStripsThanRows = good;
    PutU32Le(moreStripsThanRows, stripCount, 2);
    // Two strips for a single row.
    PutU32Le(moreStripsThanRows, heightValue, 1);
    cases.push_back({"more strips than rows", moreStripsThanRows});
    QByteArray noWidth = good;
    // Tag bytes are little-endian: 0x012C is 300.
    noWidth[10] = char(0x2C);  // tag 256 becomes 300: width never set
    noWidth[11] = char(0x01);
    cases.push_back({"no width", noWidth});

    for (const Case& c : cases) {
        Dib dib(2, 2);
        // Every case must fail as Damaged and clear the 2x2 Dib it was given.
        EXPECT_EQ(TiffReader::ReadData(c.bytes, dib), TiffReader::Result::Damaged) << c.name;
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
    }
    Dib dib;
    // A path that cannot be opened also reads as Damaged.
    EXPECT_EQ(TiffReader::Read(QStringLiteral("/nonexistent/x.tif"), dib), TiffReader::Result::Damaged);
}

TEST(TiffReader, RandomlyDamagedHeadersNeverCrash)
{
    TiffLayout layout;
    layout.strips = 3;
    layout.offsetType = 3;
    const QByteArray good = layout.Build();
    uint32_t state = 777;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int round = 0; round < 500; ++round) {
        // The first 80 bytes of this layout hold the header, the IFD up to byte 74 and the
        // six-byte SHORT offset array. Each round changes 1 to 4 of them, driven by a fixed-seed
        // linear congruential generator so a failure repeats.
        QByteArray damaged = good;
        // Damage the header and the IFD, where the sizes and offsets are.
        for (int i = 0; i < 1 + round % 4; ++i) damaged[next() % 80] = char(next() >> 24);
        Dib out;
        const TiffReader::Result result = TiffReader::ReadData(damaged, out);
        // Whatever the result, the Dib must be filled exactly when the result is Decoded.
        EXPECT_EQ(result == TiffReader::Result::Decoded, !out.IsEmpty());
    }
}

TEST(TiffReader, SidesWhoseProductPassesTheRangeOfInt64AreDamaged)
{
    // The smallest file that reaches the size check: three LONG entries,
    // 0xFFFFFFFF wide and high, one strip at offset 0. The product of the
    // sides does not fit a signed 64-bit number; wrapped, it was negative and
    // passed the check. (The sanitizer build catches the overflow itself.)
    QByteArray bytes("II*\0\0\0\0\0", 8);
    auto put16 = [&bytes](uint16_t v) { bytes += char(v); bytes += char(v >> 8); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
    put16(3);
    for (uint16_t tag : {256, 257}) {
        put16(tag); put16(4); put32(1); put32(0xFFFFFFFF);
    }
    put16(273); put16(4); put32(1); put32(0);
    // 46 = 8 header bytes, 2 for the count and 3 entries of 12.
    ASSERT_EQ(bytes.size(), 46);

    struct Case { uint32_t width, height; };
    // All four pairs must be Damaged, including a picture 1 pixel wide with 0xFFFFFFFF rows.
    const Case cases[] = {{0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 3}, {1, 0xFFFFFFFF},
                          {0x80000000, 0x80000000}};
    for (const Case& c : cases) {
        // 18 and 30 are the value fields of the width and height entries.
        PutU32Le(bytes, 10 + 8, c.width);
        PutU32Le(bytes, 10 + 12 + 8, c.height);
        Dib dib(2, 2);
        EXPECT_EQ(TiffReader::ReadData(bytes, dib), TiffReader::Result::Damaged) << c.width << "x" << c.height;
        EXPECT_TRUE(dib.IsEmpty());
    }
}
