// Reading the camera's Orientation from the segments of a JPEG file, and the
// display step each value asks for.
#include "display/CameraOrientation.h"

#include "ExifTestBytes.h"
#include "decode/JpegCodec.h"
#include "platform/NativeNames.h"
#include "support/Fixtures.h"
#include "support/NativeFile.h"
#include "support/PhotoFixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using namespace ExifTestBytes;
using CameraOrientation::OfJpegData;

QByteArray Segment(uchar marker, const QByteArray& payload)
{
    char length[2];
    qToBigEndian<quint16>(quint16(payload.size() + 2), length);
    return QByteArray("\xFF") + char(marker) + QByteArray(length, 2) + payload;
}

QByteArray Jfif()
{
    return Segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
}

// The segments before the image data, then a scan that holds no picture:
// the walk never looks into it.
QByteArray JpegOf(const QList<QByteArray>& segments)
{
    QByteArray bytes("\xFF\xD8", 2);
    for (const QByteArray& segment : segments) bytes += segment;
    return bytes + Segment(0xDA, QByteArray(6, '\0')) + QByteArray("\x12\x34\xFF\xD9", 4);
}

QByteArray ExifWith(uint16_t orientation, Order order = Order::Intel)
{
    return Segment(0xE1, ExifBuilder::Camera(order, orientation).App1Payload());
}

// An Orientation entry as a camera would not write it.
QByteArray ExifWithRaw(uint16_t type, uint32_t count, const QByteArray& value)
{
    ExifBuilder exif;
    exif.Raw(ExifBuilder::Ifd::Main, ExifBuilder::Orientation, type, count, value);
    return Segment(0xE1, exif.App1Payload());
}

// A WebP of the given chunks (the first is VP8X in a real file; the walk
// does not look at it).
QByteArray WebpOf(const QList<std::pair<QByteArray, QByteArray>>& chunks)
{
    QByteArray body("WEBP");
    for (const auto& [name, data] : chunks) {
        char size[4];
        qToLittleEndian<quint32>(quint32(data.size()), size);
        body += name + QByteArray(size, 4) + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    }
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    return "RIFF" + QByteArray(size, 4) + body;
}

QByteArray PngOf(const QList<std::pair<QByteArray, QByteArray>>& chunks)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    for (const auto& [name, data] : chunks) {
        char length[4];
        qToBigEndian<quint32>(quint32(data.size()), length);
        bytes += QByteArray(length, 4) + name + data + QByteArray(4, '\0');  // the CRC is not checked
    }
    return bytes;
}

// An Exif block as WebP and PNG keep it: the TIFF header first.
QByteArray TiffBlock(uint16_t orientation)
{
    return ExifBuilder::Camera(Order::Motorola, orientation).App1Payload().mid(6);
}

QByteArray XmpItxt(const QByteArray& packet, bool compressed = false)
{
    return QByteArray("XML:com.adobe.xmp\0", 18) + char(compressed ? 1 : 0) + QByteArray("\0en\0\0", 5) + packet;
}

TEST(CameraOrientationRead, EveryValueInBothByteOrders)
{
    for (const Order order : {Order::Intel, Order::Motorola})
        for (uint16_t value = 1; value <= 8; ++value)
            EXPECT_EQ(OfJpegData(JpegOf({ExifWith(value, order)})), value)
                << value << (order == Order::Intel ? " II" : " MM");
}

TEST(CameraOrientationRead, TheFirstExifBlockBeforeTheImageDataWherever)
{
    const QByteArray xmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
    const QByteArray comment = Segment(0xFE, "made by a phone");
    const QByteArray quantTable = Segment(0xDB, QByteArray(65, '\1'));
    const struct {
        const char* what;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {"right after the start", JpegOf({ExifWith(6)}), 6},
        {"after a JFIF header", JpegOf({Jfif(), ExifWith(8, Order::Motorola)}), 8},
        {"after XMP, a comment and a table", JpegOf({Jfif(), xmp, comment, quantTable, ExifWith(3)}), 3},
        {"fill bytes before a marker", QByteArray("\xFF\xD8\xFF\xFF", 4) + JpegOf({ExifWith(5)}).mid(3), 5},
        {"the first of two blocks counts", JpegOf({ExifWith(6), ExifWith(8)}), 6},
        {"a first block without the tag counts too", JpegOf({Segment(0xE1, ExifBuilder().App1Payload()), ExifWith(6)}), 1},
        {"after the image data it is too late", JpegOf({Jfif()}).chopped(2) + ExifWith(6), 1},
        {"no Exif block", JpegOf({Jfif(), comment}), 1},
        {"not a JPEG", ExifWith(6), 1},
        {"empty", QByteArray(), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(OfJpegData(c.bytes), c.expected) << c.what;
}

TEST(CameraOrientationRead, BadValuesReadAsOne)
{
    const QByteArray six = U16(Order::Intel, 6) + QByteArray(2, '\0');
    const struct {
        const char* what;
        QByteArray segment;
    } cases[] = {
        {"0", ExifWith(0)},
        {"9", ExifWith(9)},
        {"65535", ExifWith(65535, Order::Motorola)},
        {"LONG instead of SHORT", ExifWithRaw(4, 1, U32(Order::Intel, 6))},
        {"ASCII", ExifWithRaw(2, 2, QByteArray("6\0\0\0", 4))},
        {"count 2", ExifWithRaw(3, 2, six)},
        {"count 0", ExifWithRaw(3, 0, six)},
    };
    for (const auto& c : cases) EXPECT_EQ(OfJpegData(JpegOf({c.segment})), 1) << c.what;
}

// Blocks that end early or point outside themselves: each is cut or bent
// from a good Orientation-6 block, so a reader that ignored the bounds would
// find the 6 and fail here.
TEST(CameraOrientationRead, DamagedBlocksReadAsOneWithoutReadingOutside)
{
    const QByteArray payload = ExifBuilder::Camera(Order::Intel, 6).App1Payload();
    auto withIfdOffset = [&](quint32 offset) {
        QByteArray bent = payload;
        bent.replace(6 + 4, 4, U32(Order::Intel, offset));
        return bent;
    };
    // Where the Orientation entry starts inside the payload.
    const QByteArray tag = U16(Order::Intel, ExifBuilder::Orientation) + U16(Order::Intel, 3);
    const qsizetype entry = payload.indexOf(tag);
    ASSERT_GT(entry, 0);
    ASSERT_EQ(CameraOrientation::OfExifPayload(payload), 6);

    const struct {
        const char* what;
        QByteArray payload;
    } cases[] = {
        {"IFD0 beyond the block", withIfdOffset(0x7FFFFFF0)},
        {"IFD0 at the very end", withIfdOffset(quint32(payload.size() - 6 - 1))},
        {"the block ends inside the entry", payload.left(entry + 9)},
        {"header only", payload.left(6 + 7)},
        {"no byte order", QByteArray("Exif\0\0XX", 8) + payload.mid(8)},
        {"no Exif header", QByteArray("Exif\0X", 6) + payload.mid(6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraOrientation::OfExifPayload(c.payload), 1) << c.what;
        EXPECT_EQ(OfJpegData(JpegOf({Segment(0xE1, c.payload)})), 1) << c.what;
    }
    // A segment whose length runs past the end of the file.
    QByteArray truncated = JpegOf({ExifWith(6)});
    truncated.truncate(truncated.indexOf(tag) + 4);
    EXPECT_EQ(OfJpegData(truncated), 1);
    // A length below 2 would loop on the same bytes.
    EXPECT_EQ(OfJpegData(QByteArray("\xFF\xD8\xFF\xE0\x00\x01", 6) + ExifWith(6)), 1);
}

TEST(CameraOrientationRead, FromARealFileWithJfifFirst)
{
    // libjpeg writes a JFIF header; the Exif block goes in after it, as some
    // editors save their files.
    const QByteArray plain = JpegCodec::Encode(SyntheticPhoto(32, 24), 90);
    ASSERT_EQ(plain.mid(2, 2), QByteArray("\xFF\xE0", 2));
    const int jfifEnd = 4 + qFromBigEndian<quint16>(plain.constData() + 4);
    QByteArray bytes = plain;
    bytes.insert(jfifEnd, ExifWith(8, Order::Motorola));
    TempFolder folder;
    const QString path = folder.write("p.jpg", bytes);
    EXPECT_EQ(CameraOrientation::OfJpegFile(path), 8);
    Dib decoded;
    EXPECT_TRUE(JpegCodec::Decode(path, decoded)) << "still a good JPEG";
    EXPECT_EQ(CameraOrientation::OfJpegFile(folder.file("missing.jpg")), 1);
}

// A card's CP932 file name is no UTF-8: the file is opened by its bytes.
TEST(CameraOrientationRead, AFileNamedInCp932BytesIsRead)
{
    TempFolder folder;
    const QByteArray native = WriteNativeFile(folder.path(), CameraCp932Stem + ".jpg", JpegOf({ExifWith(6)}));
    ASSERT_FALSE(native.isEmpty());
    const NativeFileRemover remover(native);
    const QString path = NameFromNative(native);
    ASSERT_TRUE(HasRawBytes(path));
    EXPECT_EQ(CameraOrientation::OfPhotoFile(path), 6);
    EXPECT_EQ(CameraOrientation::OfJpegFile(path), 6);
}

TEST(CameraOrientationTransform, MirrorThenTurnPerValue)
{
    using CameraOrientation::TransformOf;
    const struct {
        int orientation;
        bool mirror;
        int rotation;
    } cases[] = {{1, false, 0}, {2, true, 0}, {3, false, 2},   {4, true, 2},  {5, true, 255},
                 {6, false, 1}, {7, true, 1}, {8, false, 255}, {0, false, 0}, {9, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TransformOf(c.orientation).Mirror, c.mirror) << c.orientation;
        EXPECT_EQ(TransformOf(c.orientation).Rotation, c.rotation) << c.orientation;
    }
}

TEST(CameraOrientationTransform, MirrorFlipsEveryRowInPlace)
{
    for (const int width : {1, 2, 5}) {
        Dib picture(width, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = picture.Row(y) + x * 3;
                p[0] = uint8_t(x);
                p[1] = uint8_t(10 + x);
                p[2] = uint8_t(20 * y + x);
            }
        CameraOrientation::MirrorHorizontally(picture);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = picture.Row(y) + x * 3;
                const int from = width - 1 - x;
                EXPECT_EQ(p[0], from);
                EXPECT_EQ(p[1], 10 + from);
                EXPECT_EQ(p[2], 20 * y + from);
            }
    }
}

}  // namespace

// WebP and PNG photos turned by the camera record it in their own metadata
// chunks; formats whose decoders turn the picture report 1, so nothing is
// turned twice.
TEST(CameraOrientationRead, WebpAndPngRecordItInTheirOwnChunks)
{
    const QByteArray vp8x("VP8X"), picture(10, '\x5A');
    const QByteArray ihdr(13, '\0'), idat(40, '\x11');
    const QByteArray element = "<x:xmpmeta><rdf:Description><tiff:Orientation>5</tiff:Orientation></rdf:Description></x:xmpmeta>";
    const QByteArray attribute = "<rdf:Description tiff:Make='K' tiff:Orientation=\"8\"/>";
    struct Case {
        const char* name;
        QByteArray bytes;
        int orientation;
        int beforeTheExif = 1;  // what a file cut before its Exif chunk reads
    } cases[] = {
        {"webp exif", WebpOf({{vp8x, picture}, {"VP8L", picture}, {"EXIF", TiffBlock(6)}}), 6},
        {"webp exif with the jpeg header", WebpOf({{vp8x, picture}, {"VP8L", picture}, {"EXIF", "Exif" + QByteArray(2, '\0') + TiffBlock(3)}}), 3},
        {"webp xmp", WebpOf({{vp8x, picture}, {"VP8 ", picture}, {"XMP ", attribute}}), 8},
        {"webp without", WebpOf({{"VP8L", picture}}), 1},
        {"png exif after the picture", PngOf({{"IHDR", ihdr}, {"IDAT", idat}, {"IDAT", idat}, {"eXIf", TiffBlock(3)}, {"IEND", {}}}), 3},
        {"png xmp element", PngOf({{"IHDR", ihdr}, {"iTXt", XmpItxt(element)}, {"IDAT", idat}, {"IEND", {}}}), 5},
        {"png xmp attribute", PngOf({{"IHDR", ihdr}, {"iTXt", XmpItxt(attribute)}, {"IDAT", idat}, {"IEND", {}}}), 8},
        {"png exif wins over xmp", PngOf({{"IHDR", ihdr}, {"iTXt", XmpItxt(attribute)}, {"eXIf", TiffBlock(6)}, {"IEND", {}}}), 6, 8},
        {"png compressed xmp", PngOf({{"IHDR", ihdr}, {"iTXt", XmpItxt(element, true)}, {"IEND", {}}}), 1},
        {"png other text", PngOf({{"IHDR", ihdr}, {"iTXt", QByteArray("Comment\0\0\0\0\0tiff:Orientation=\"6\"", 30)}, {"IEND", {}}}), 1},
        {"png after its end", PngOf({{"IHDR", ihdr}, {"IEND", {}}, {"eXIf", TiffBlock(6)}}), 1},
        {"tiff", QByteArray("II*\0", 4) + TiffBlock(6), 1},
        {"heif", QByteArray("\0\0\0\x18" "ftypheic", 12) + TiffBlock(6), 1},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        EXPECT_EQ(CameraOrientation::OfPhotoData(c.bytes), c.orientation) << c.name;
        EXPECT_EQ(CameraOrientation::OfPhotoFile(folder.write("photo", c.bytes)), c.orientation) << c.name;
        // Cut anywhere, a file reads only what it still holds.
        for (qsizetype cut = 0; cut < c.bytes.size(); cut += 3) {
            const int found = CameraOrientation::OfPhotoData(c.bytes.left(cut));
            EXPECT_TRUE(found == 1 || found == c.orientation || found == c.beforeTheExif)
                << c.name << " cut at " << cut << ": " << found;
        }
    }
    // A JPEG goes the JPEG way.
    EXPECT_EQ(CameraOrientation::OfPhotoData(JpegOf({Jfif(), ExifWith(8)})), 8);
}
