/*
 * Tests JpegCodec's encoding, decoding, size reading and scaled decoding on pictures from
 * SyntheticPhoto and on files written with plain libjpeg, then on damaged input: cut scans, edited
 * header sizes and random byte damage. The helpers build what JpegCodec does not write (grayscale
 * and Adobe CMYK) and find byte offsets in the stream, so tests can cut or edit at known points.
 * Dib rows hold three bytes per pixel in blue, green, red order, which ExpectPixel and
 * MeanDifference rely on.
 */
#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

// Mean absolute difference over all channels of two same-sized pictures.
double MeanDifference(const Dib& a, const Dib& b)
{
    // Sums the absolute difference of every byte of each row, so the result is in 0..255 units;
    // the round-trip test accepts a mean below 4.
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < a.Width() * 3; ++i) sum += std::abs(a.Row(y)[i] - b.Row(y)[i]);
    return sum / (double(a.Width()) * a.Height() * 3);
}

// Writes raw samples with plain libjpeg, for colour spaces our encoder does
// not produce (grayscale, Adobe CMYK).
QByteArray PlainJpeg(int width, int height, int components, J_COLOR_SPACE space,
                     const std::vector<uint8_t>& pixel)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // libjpeg's standard error handler exits on error, so bad parameters here end the test run
    // rather than returning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer itself and sets buffer and size when compression
    // finishes; the bytes are copied into the QByteArray and then released with std::free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The one pixel given is repeated across the width and every row is the same, so the whole
    // picture is one flat colour.
    std::vector<uint8_t> row(size_t(width) * components);
    for (int x = 0; x < width; ++x)
        std::copy(pixel.begin(), pixel.end(), row.begin() + x * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

// Offset of the first byte of entropy-coded data.
qsizetype ScanStart(const QByteArray& jpeg)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // The two bytes after the SOS marker are the header length, which counts itself, so marker
    // position + 2 + length is the first coded byte.
    return sos + 2 + ((quint8(jpeg[sos + 2]) << 8) | quint8(jpeg[sos + 3]));
}

// Offset of the SOF0 segment's height field in a baseline file.
qsizetype SofSizeOffset(const QByteArray& jpeg)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // SOF0 is marker (2), length (2) and precision (1), then height (2) and width (2): +5 is the
    // height and +7 the width. Only baseline files carry SOF0; otherwise -1 is returned.
    return sof < 0 ? -1 : sof + 5;
}

void ExpectPixel(const Dib& dib, int x, int y, int red, int green, int blue, int tolerance = 3)
{
    // Byte 2 of each pixel is red and byte 0 is blue.
    const uint8_t* p = dib.Row(y) + x * 3;
    EXPECT_NEAR(p[2], red, tolerance);
    EXPECT_NEAR(p[1], green, tolerance);
    EXPECT_NEAR(p[0], blue, tolerance);
}

}  // namespace

TEST(JpegCodec, RoundTripKeepsSizeAndColours)
{
    TempFolder dir;
    const Dib photo = SyntheticPhoto(320, 240, 7);
    const QString path = dir.file("photo.jpg");
    // The Exif payload makes the round trip also carry an APP1 segment.
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, photo, 90, ExifBuilder::Camera().App1Payload()));

    Dib decoded;
    QString error;
    ASSERT_TRUE(JpegCodec::Decode(path, decoded, 1, false, &error)) << error.toStdString();
    ASSERT_EQ(decoded.Width(), 320);
    ASSERT_EQ(decoded.Height(), 240);
    // Quality 90 is lossy, so a mean error under 4 per channel counts as keeping the colours.
    EXPECT_LT(MeanDifference(photo, decoded), 4.0);

    int width = 0, height = 0;
    // ReadSize gives the header dimensions without decoding the scan.
    ASSERT_TRUE(JpegCodec::ReadSize(path, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

TEST(JpegCodec, KeepsChannelOrderOfFlatColours)
{
    Dib flat(40, 24);
    // A flat colour makes any swap of channels show at the centre pixel.
    flat.Fill(200, 50, 30);
    Dib decoded;
    ASSERT_TRUE(JpegCodec::DecodeData(JpegCodec::Encode(flat, 95), decoded));
    ExpectPixel(decoded, 20, 12, 200, 50, 30);
}

TEST(JpegCodec, ExifSegmentFollowsSoiInPlaceOfJfif)
{
    const QByteArray payload = ExifBuilder::Camera(ExifBuilder::Order::Motorola).App1Payload();
    const QByteArray jpeg = JpegCodec::Encode(SyntheticPhoto(64, 48), 85, payload);
    ASSERT_GT(jpeg.size(), 4 + payload.size());
    EXPECT_EQ(jpeg.left(4), QByteArray("\xFF\xD8\xFF\xE1", 4));
    // The segment length counts its own two bytes, so it is payload size + 2, and the payload
    // starts at byte 6, after SOI, the APP1 marker and the length.
    const int length = (uint8_t(jpeg[4]) << 8) | uint8_t(jpeg[5]);
    EXPECT_EQ(length, payload.size() + 2);
    EXPECT_EQ(jpeg.mid(6, payload.size()), payload);
    EXPECT_EQ(jpeg.indexOf("JFIF"), -1);
    // Without a payload the file is a plain JFIF file.
    EXPECT_NE(JpegCodec::Encode(SyntheticPhoto(64, 48), 85).indexOf("JFIF"), -1);
}

TEST(JpegCodec, EncodeRefusesWhatCannotBeWritten)
{
    EXPECT_TRUE(JpegCodec::Encode(Dib(), 90).isEmpty());
    // 6 + 65530 = 65536 bytes cannot fit a segment whose 16-bit length also counts its own 2
    // bytes, which allows at most 65533 payload bytes.
    const QByteArray tooLong = QByteArray("Exif\0\0", 6) + QByteArray(65530, 'x');
    EXPECT_TRUE(JpegCodec::Encode(SyntheticPhoto(16, 16), 90, tooLong).isEmpty());
    TempFolder dir;
    // The folder "none" does not exist, so the file cannot be created.
    EXPECT_FALSE(JpegCodec::EncodeToFile(dir.file("none/x.jpg"), SyntheticPhoto(16, 16), 90));
}

TEST(JpegCodec, ScaledDecodeSizesRoundUp)
{
    const QByteArray jpeg = JpegCodec::Encode(SyntheticPhoto(321, 243), 90);
    struct Case { int denom; bool fast; int width, height; };
    // Scaled sizes round up: 321/2 = 160.5 gives 161, 243/2 = 121.5 gives 122, 321/4 = 80.25 gives
    // 81, 243/4 = 60.75 gives 61; fast mode does not change them.
    for (const Case& c : {Case{1, false, 321, 243}, Case{2, true, 161, 122}, Case{4, true, 81, 61},
                          Case{4, false, 81, 61}}) {
        Dib decoded;
        ASSERT_TRUE(JpegCodec::DecodeData(jpeg, decoded, c.denom, c.fast)) << c.denom;
        EXPECT_EQ(decoded.Width(), c.width) << c.denom;
        EXPECT_EQ(decoded.Height(), c.height) << c.denom;
    }
    Dib decoded;
    QString error;
    // A denominator of 3 is refused with an error.
    EXPECT_FALSE(JpegCodec::DecodeData(jpeg, decoded, 3, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(JpegCodec, GrayscaleAndAdobeCmykComeOutAsBgr)
{
    Dib decoded;
    // One component of 120 must come out with blue, green and red all 120.
    ASSERT_TRUE(JpegCodec::DecodeData(PlainJpeg(16, 16, 1, JCS_GRAYSCALE, {120}), decoded));
    ExpectPixel(decoded, 8, 8, 120, 120, 120);

    // Adobe files store inverted inks: C=255 means no cyan. This is pure red.
    const QByteArray cmyk = PlainJpeg(16, 16, 4, JCS_CMYK, {255, 0, 0, 255});
    ASSERT_TRUE(JpegCodec::DecodeData(cmyk, decoded));
    // The wider tolerance of 4 allows for the conversion from inks.
    ExpectPixel(decoded, 8, 8, 255, 0, 0, 4);
}

TEST(JpegCodec, DamagedFilesFailWithAnErrorAndTheNextDecodeWorks)
{
    const QByteArray good = JpegCodec::Encode(SyntheticPhoto(200, 150), 90);
    // SofSizeOffset + 2 and + 3 are the width bytes, so this copy declares a width of zero.
    QByteArray zeroWidth = good;
    zeroWidth[SofSizeOffset(good) + 2] = 0;
    zeroWidth[SofSizeOffset(good) + 3] = 0;
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a jpeg", QByteArray("BM this is something else entirely")},
        {"header only", good.left(SofSizeOffset(good) + 10)},
        {"cut before the first row is complete", good.left(ScanStart(good) + 40)},
        {"zero width", zeroWidth},
    };
    TempFolder dir;
    const QString goodPath = dir.write("good.jpg", good);
    for (const Case& c : cases) {
        // The output starts non-empty, so each case shows that a failure clears it.
        Dib decoded(8, 8);
        QString error;
        EXPECT_FALSE(JpegCodec::DecodeData(c.bytes, decoded, 1, false, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(decoded.IsEmpty()) << c.name;

        // Each bad case is also decoded from a file at 1/4 scale in fast mode, and the good file
        // must then still decode, so a failure leaves nothing behind that spoils the next decode.
        const QString path = dir.write(QStringLiteral("bad.jpg"), c.bytes);
        EXPECT_FALSE(JpegCodec::Decode(path, decoded, 4, true, &error)) << c.name;
        ASSERT_TRUE(JpegCodec::Decode(goodPath, decoded)) << "after " << c.name;
        EXPECT_EQ(decoded.Width(), 200);
    }
    Dib decoded;
    QString error;
    // A missing file is an error with a message too.
    EXPECT_FALSE(JpegCodec::Decode(dir.file("missing.jpg"), decoded, 1, false, &error));
    EXPECT_FALSE(error.isEmpty());
    int width = 0, height = 0;
    // ReadSize also fails on a file that is not a JPEG.
    EXPECT_FALSE(JpegCodec::ReadSize(dir.write("text.jpg", "hello"), width, height));
}

// Phones of at least two makers write files without the end marker; a file
// cut in the middle (a copy that stopped) shows what arrived, grey below.
TEST(JpegCodec, AFileThatEndsEarlyShowsTheRowsThatArrived)
{
    const QByteArray good = JpegCodec::Encode(SyntheticPhoto(200, 160), 90);
    Dib whole;
    ASSERT_TRUE(JpegCodec::DecodeData(good, whole));
    // The encoder ends with FFD9, so chopped(2) removes exactly the end marker and nothing else.
    ASSERT_EQ(good.right(2), QByteArray("\xFF\xD9", 2));

    Dib noEndMarker;
    // A file that lacks only the end marker must decode identically to the whole one.
    ASSERT_TRUE(JpegCodec::DecodeData(good.chopped(2), noEndMarker));
    EXPECT_TRUE(noEndMarker == whole);

    for (int scale : {1, 4}) {
        Dib scaledWhole, cut;
        ASSERT_TRUE(JpegCodec::DecodeData(good, scaledWhole, scale));
        QString error;
        // Half the bytes still succeed, at the full height of the picture.
        ASSERT_TRUE(JpegCodec::DecodeData(good.left(good.size() / 2), cut, scale, false, &error))
            << error.toStdString();
        ASSERT_EQ(cut.Height(), scaledWhole.Height());
        // The first 16 rows at full scale, and 4 at 1/4 scale, are taken to have arrived whole and
        // must match the complete decode byte for byte.
        const int blockRows = 16 / scale;
        for (int y = 0; y < blockRows; ++y)
            EXPECT_EQ(0, memcmp(cut.Row(y), scaledWhole.Row(y), size_t(cut.Width()) * 3)) << "row " << y;
        const uint8_t* last = cut.Row(cut.Height() - 1);
        // The last row lies past the data that arrived and is grey, 128 in every byte.
        for (int i = 0; i < cut.Width() * 3; ++i) ASSERT_EQ(last[i], 128) << "byte " << i;
    }
}

TEST(JpegCodec, AProgressiveFileWithoutItsEndMarkerIsWhole)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const Dib photo = SyntheticPhoto(64, 48);
    cinfo.image_width = 64;
    cinfo.image_height = 48;
    cinfo.input_components = 3;
    // JCS_EXT_BGR takes Dib rows as they are; the const_cast is needed because
    // jpeg_write_scanlines takes non-const rows.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // jpeg_simple_progression spreads the picture over several scans, all before the end marker,
    // so removing the marker must lose nothing.
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(photo.Row(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray progressive(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);

    Dib whole, noEndMarker;
    ASSERT_TRUE(JpegCodec::DecodeData(progressive, whole));
    ASSERT_TRUE(JpegCodec::DecodeData(progressive.chopped(2), noEndMarker));
    EXPECT_TRUE(noEndMarker == whole);
}

TEST(JpegCodec, RefusesHugeHeadersBeforeAllocating)
{
    // A 50000 x 50000 header on a small file must not reserve 7.5 GB.
    QByteArray huge = JpegCodec::Encode(SyntheticPhoto(16, 16), 90);
    // Bytes at and at + 1 are the height, + 2 and + 3 the width: 0xC350 = 50000 each, and 50000 *
    // 50000 * 3 bytes is the 7.5 GB named above.
    const qsizetype at = SofSizeOffset(huge);
    huge[at] = char(0xC3);
    huge[at + 1] = char(0x50);
    huge[at + 2] = char(0xC3);
    huge[at + 3] = char(0x50);
    Dib decoded;
    QString error;
    EXPECT_FALSE(JpegCodec::DecodeData(huge, decoded, 1, false, &error));
    EXPECT_TRUE(error.contains("too large", Qt::CaseInsensitive)) << error.toStdString();
    // The scaled, fast path is refused too.
    EXPECT_FALSE(JpegCodec::DecodeData(huge, decoded, 4, true, &error));
}

TEST(JpegCodec, AScanThatEndsBeforeItsFirstRowIsAReadError)
{
    // A tiny file whose header promises a large picture and whose scan data
    // stops at the end marker after a few bytes: libjpeg would fill the whole
    // picture with grey, taking seconds and hundreds of megabytes for a
    // 102-byte file (3913 x 18571 grey, default Huffman tables).
    const QByteArray tiny = QByteArray::fromBase64(
        "/9gBAAEAAP/bAEMABgQFBgUEBgYFBgcHBggKEAoKCQkKFA4PDBAXFBgYGhcWHhQdJx8aG7UcFhYgLCAjJicpKikZHy0w"
        "LSglMCgpKP/AAAsISIsPSQEBEQBi/9oACAEBAQADJv/Z");
    // The size check shows the embedded file arrived intact.
    ASSERT_EQ(tiny.size(), 102);
    // A real photo's header enlarged to 4000 x 4000 over its 64 x 48 scan:
    // its data runs out inside the first row of blocks.
    QByteArray enlarged = JpegCodec::Encode(SyntheticPhoto(64, 48), 90);
    const qsizetype at = SofSizeOffset(enlarged);
    // 0x0FA0 = 4000 for both height and width.
    enlarged[at] = char(0x0F);
    enlarged[at + 1] = char(0xA0);
    enlarged[at + 2] = char(0x0F);
    enlarged[at + 3] = char(0xA0);
    // Both must fail at full and at 1/4 scale with an empty output, unlike the cut file earlier,
    // whose first row of blocks arrived and whose rest came out grey.
    for (const QByteArray& bytes : {tiny, enlarged}) {
        Dib decoded;
        QString error;
        EXPECT_FALSE(JpegCodec::DecodeData(bytes, decoded, 1, false, &error));
        EXPECT_TRUE(decoded.IsEmpty());
        EXPECT_FALSE(JpegCodec::DecodeData(bytes, decoded, 4, true, &error));
    }
}

TEST(JpegCodec, ReusedBitmapOfTheSameSizeHoldsOnlyTheNewPhoto)
{
    const QByteArray first = JpegCodec::Encode(SyntheticPhoto(96, 64, 1), 90);
    const QByteArray second = JpegCodec::Encode(SyntheticPhoto(96, 64, 2), 90);
    Dib fresh, reused;
    ASSERT_TRUE(JpegCodec::DecodeData(second, fresh));
    ASSERT_TRUE(JpegCodec::DecodeData(first, reused));
    // Decoding second into a Dib that already holds first must equal a fresh decode, so nothing of
    // the first photo survives.
    ASSERT_TRUE(JpegCodec::DecodeData(second, reused));
    EXPECT_TRUE(reused == fresh);
}

TEST(JpegCodec, RandomlyDamagedFilesNeverCrash)
{
    const QByteArray good = JpegCodec::Encode(SyntheticPhoto(64, 48), 80, ExifBuilder::Camera().App1Payload());
    uint32_t state = 12345;
    // A fixed-seed linear congruential generator, so every run damages the same bytes in the same
    // way.
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = good;
        // Each round overwrites 1 + round % 8 bytes at random places; every fifth round also
        // truncates the file at a random length.
        for (int i = 0; i < 1 + round % 8; ++i) damaged[next() % damaged.size()] = char(next() >> 24);
        if (round % 5 == 0) damaged.truncate(next() % damaged.size());
        Dib out;
        QString error;
        // The scale cycles through 1, 2 and 4 and fast mode is on in odd rounds. Success is
        // allowed, since some damage is harmless, but every failure must leave an empty output and
        // an error text.
        if (!JpegCodec::DecodeData(damaged, out, 1 << (round % 3), round % 2, &error)) {
            ++failures;
            EXPECT_TRUE(out.IsEmpty());
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // Proves that the damage really did make some decodes fail, so the failure path was exercised.
    EXPECT_GT(failures, 0);
}
