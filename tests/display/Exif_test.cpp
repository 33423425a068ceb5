/*
 * Tests how camera metadata becomes the info panel's texts. The ExifTexts formatters are checked
 * alone against tables of inputs and expected texts. ExifBuilder then makes whole Exif blocks in
 * both byte orders, wrapped in a real JPEG or as a bare TIFF. These are read through
 * ReadPhotoInfo, from a file, or ReadPhotoInfoData, from memory, and the labels and the export
 * positions are compared. Later tests fix which APP1 segment is read, that positions are reset for
 * each photo and that values far into the file are still found.
 */
#include "ExifTestBytes.h"
#include "decode/ExifTexts.h"
#include "display/PhotoInfo.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace ExifTestBytes;

namespace {

// Tag ids that ExifBuilder has no names for, passed as plain numbers to its Ascii, Short and
// SRational calls; the export positions must point at the PixelX and PixelY entries.
enum ExtraTag : uint16_t {
    Software = 305, ShutterSpeed = 37377, ExposureBias = 37380, Sharpness = 41994,
    PixelX = 40962, PixelY = 40963,
};

// One input and its expected text, shared by the string formatter tables below.
struct TextCase {
    QString in, out;
};

TEST(ExifTexts, ModelShortening)
{
    // The leading maker word is dropped ("Canon PowerShot S40" becomes "PowerShot S40"), "ZOOM" or
    // "Zoom" becomes "Z" and later words go ("DC4800 Z"), trailing spaces are trimmed and empty
    // stays empty.
    const TextCase cases[] = {
        {"Canon PowerShot S40", "PowerShot S40"},
        {"KODAK DC4800 ZOOM DIGITAL CAMERA", "DC4800 Z"},
        {"Konica Digital Camera KD-400Z", "KD-400Z"},
        {"PENTAX Optio 330", "Optio 330"},
        {"C-2040Zoom", "C-2040Z"},
        {"FinePix40i", "FinePix40i"},
        {"E-10   ", "E-10"},
        {"", ""},
    };
    // The input is streamed so that a failing row can be told apart from the others.
    for (const auto& c : cases) EXPECT_EQ(ExifTexts::ShortenModel(c.in), c.out) << c.in.toStdString();
}

TEST(ExifTexts, FirmwareVersion)
{
    // The version is found after "Ver", "V" or "v", or taken bare, and written as " [v…]". The
    // leading space lets it follow the model, as in "PowerShot S40 [v1.00]"; empty input adds
    // nothing.
    const TextCase cases[] = {
        {"Ver1.00", " [v1.00]"}, {"V1.0", " [v1.0]"}, {"1.01", " [v1.01]"},
        {"v2.1", " [v2.1]"},     {"Digital Camera Ver2.00", " [v2.00]"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExifTexts::FirmwareText(c.in), c.out) << c.in.toStdString();
}

TEST(ExifTexts, MakerNormalisation)
{
    // Company suffixes and an "EASTMAN" prefix are dropped, trailing spaces are trimmed, and the
    // case of the name is kept as given.
    const TextCase cases[] = {
        {"EASTMAN KODAK COMPANY", "KODAK"},  {"OLYMPUS OPTICAL CO.,LTD", "OLYMPUS"},
        {"NIKON CORPORATION", "NIKON"},      {"Asahi Optical Co.,Ltd", "Asahi Optical"},
        {"Minolta Co., Ltd.", "Minolta"},    {"FUJIFILM", "FUJIFILM"},
        {"Canon   ", "Canon"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExifTexts::NormaliseMaker(c.in), c.out) << c.in.toStdString();
}

TEST(ExifTexts, TagTextEndsAtNulAndTrims)
{
    // Bytes after the first NUL are ignored even when they are printable.
    EXPECT_EQ(ExifTexts::TagText(QByteArray("Canon\0junk", 10)), "Canon");
    // Trailing tabs, spaces and control bytes such as 0x01 are all trimmed.
    EXPECT_EQ(ExifTexts::TagText(QByteArray("E-10 \t\x01 ")), "E-10");
    // A value of NULs only gives an empty text, not a row of spaces.
    EXPECT_EQ(ExifTexts::TagText(QByteArray("\0\0\0\0", 4)), "");
    // Texts that are not ASCII: UTF-8 when valid, else CP932.
    EXPECT_EQ(ExifTexts::TagText(QByteArray("\x83\x4c\x83\x84\x83\x6d\x83\x93 ")), QStringLiteral("キヤノン"));
    EXPECT_EQ(ExifTexts::TagText(QStringLiteral("カメラ").toUtf8()), QStringLiteral("カメラ"));
}

TEST(ExifTexts, FileSize)
{
    // Kilobytes are bytes / 1000 rounded half up: 499 gives 0 and 500 gives 1, 99'499 gives 99 and
    // 99'500 gives 100. The bracket is padded on the left to eight characters, and a longer one
    // such as "[10000KB]" is not cut.
    const std::pair<qint64, QString> cases[] = {
        {2'730'499, "[2730KB]"}, {5'000, "   [5KB]"},   {499, "   [0KB]"},
        {500, "   [1KB]"},       {99'499, "  [99KB]"},  {99'500, " [100KB]"},
        {9'999'500, "[10000KB]"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(ExifTexts::FileSizeText(bytes), text) << bytes;
}

// int64_t holds both the unsigned exposure and the signed APEX ranges; each test casts to the type
// its function takes.
struct RationalCase {
    int64_t num, den;
    QString text;
};

TEST(ExifTexts, ExposureTime)
{
    // Below one second the text is 1/x with x = den / num rounded, so 10/1000 gives 1/100 and 3/10
    // gives 1/3 (3.33). From one second up the value is rounded, so 15/10 gives 2. The largest
    // uint32 is printed without overflow.
    const RationalCase cases[] = {
        {10, 1000, "1/100 "}, {2, 1, "2 "},     {1, 1, "1 "},   {1, 125, "1/125 "},
        {3, 10, "1/3 "},      {15, 10, "2 "},   {30, 1, "30 "}, {4294967295, 1, "4294967295 "},
        // No reciprocal of zero and no division by zero: the value is left out.
        {0, 10000, ""},       {5, 0, ""},       {0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExifTexts::ExposureTimeText(uint32_t(c.num), uint32_t(c.den)), c.text) << c.num << "/" << c.den;
}

TEST(ExifTexts, ShutterSpeedFromApexValue)
{
    // The time is 2^-value: 7 gives 1/128, -1 gives 2 seconds and 6.6 gives 2^6.6 ≈ 97.0, hence
    // 1/97. Values too large either way, INT32_MIN among them, give nothing.
    const RationalCase cases[] = {
        {7, 1, "1/128 "}, {-1, 1, "2 "}, {0, 1, "1 "}, {66, 10, "1/97 "},
        // Zero or negative divisor, and values with no sensible whole number.
        {7, 0, ""}, {7, -1, ""}, {2000, 1, ""}, {900, 1, ""}, {-2000, 1, ""},
        {INT32_MIN, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExifTexts::ShutterSpeedText(int32_t(c.num), int32_t(c.den)), c.text) << c.num << "/" << c.den;
}

TEST(ExifTexts, BiasApertureFocalLength)
{
    EXPECT_EQ(ExifTexts::BiasText(0, 1), "(0.0EV) ");
    EXPECT_EQ(ExifTexts::BiasText(1, 3), "(+0.3EV) ");
    EXPECT_EQ(ExifTexts::BiasText(-2, 3), "(-0.7EV) ");
    // Unlike the exposure time, a zero divisor here still gives a text, "0.0EV".
    EXPECT_EQ(ExifTexts::BiasText(5, 0), "(0.0EV) ");
    // INT32_MIN / -1 would overflow int32; the text shows the true quotient with a plus sign.
    EXPECT_EQ(ExifTexts::BiasText(INT32_MIN, -1), "(+2147483648.0EV) ");
    EXPECT_EQ(ExifTexts::ApertureText(56, 10), "F5.6 ");
    // A zero divisor prints 0.0 rather than leaving the aperture out; focal length does the same.
    EXPECT_EQ(ExifTexts::ApertureText(28, 0), "F0.0 ");
    EXPECT_EQ(ExifTexts::FocalLengthText(350, 10), "35.0mm ");
    EXPECT_EQ(ExifTexts::FocalLengthText(350, 0), "0.0mm ");
    EXPECT_EQ(ExifTexts::SharpnessText(1), "Soft");
    EXPECT_EQ(ExifTexts::SharpnessText(2), "Hard");
    // Sharpness 0 (normal) and ISO 0 give no text, so they add nothing to the panel.
    EXPECT_EQ(ExifTexts::SharpnessText(0), "");
    EXPECT_EQ(ExifTexts::IsoText(0), "");
    EXPECT_EQ(ExifTexts::IsoText(400), "ISO400");
}

// Puts every entry the panel shows into a block of the given byte order, along with Orientation,
// PixelX and PixelY, whose positions the export patches. Flash 0x0F has its low (fired) bit set.
ExifBuilder FullCamera(Order order)
{
    ExifBuilder b(order);
    b.Ascii(Ifd::Main, ExifBuilder::Make, "Canon")
        .Ascii(Ifd::Main, ExifBuilder::Model, "Canon PowerShot S40")
        .Short(Ifd::Main, ExifBuilder::Orientation, 6)
        .Ascii(Ifd::Main, Software, "Ver1.00")
        .Ascii(Ifd::Exif, ExifBuilder::DateTimeOriginal, "2001:06:28 15:30:12")
        .Rational(Ifd::Exif, ExifBuilder::FNumber, 95, 10)
        .Rational(Ifd::Exif, ExifBuilder::ExposureTime, 1, 1000)
        .Short(Ifd::Exif, ExifBuilder::IsoSpeed, 200)
        .Short(Ifd::Exif, ExifBuilder::Flash, 0x0F)
        .SRational(Ifd::Exif, ExposureBias, 1, 3)
        .Rational(Ifd::Exif, ExifBuilder::FocalLength, 56, 10)
        .Short(Ifd::Exif, Sharpness, 1)
        .Long(Ifd::Exif, PixelX, 640)
        .Long(Ifd::Exif, PixelY, 480);
    return b;
}

// Runs each TEST_P below once for Intel and once for Motorola byte order.
class ExifByteOrder : public ::testing::TestWithParam<Order> {};

// The whole panel of a camera JPEG, and the positions the export patches:
// each must point at the type field of its entry.
TEST_P(ExifByteOrder, CameraJpegFillsThePanel)
{
    const Order order = GetParam();
    const QByteArray jpeg = CameraJpeg(FullCamera(order));
    ASSERT_FALSE(jpeg.isEmpty());
    TempFolder folder;
    const PhotoInfo info = ReadPhotoInfo(folder.write("IMG_0001.JPG", jpeg));

    EXPECT_FALSE(info.Unreadable);
    // "2001:06:28 15:30:12" is split into a two-digit-year date and the time.
    EXPECT_EQ(info.HidukeLbl, "01/06/28");
    EXPECT_EQ(info.TimeLbl, "15:30:12");
    EXPECT_TRUE(info.HasShootingDate);
    EXPECT_EQ(info.CameraLbl, "PowerShot S40 [v1.00]");
    EXPECT_EQ(info.CameraHint, info.CameraLbl);
    EXPECT_EQ(info.MakerLbl, "(Canon)");
    EXPECT_EQ(info.MakerHint, "(Canon)");
    // Aperture, exposure time and ISO are joined in that order, each piece bringing its own
    // separating space.
    EXPECT_EQ(info.SatsueiLbl, "F9.5 1/1000 ISO200");
    EXPECT_EQ(info.StrobeLbl, "★");
    EXPECT_EQ(info.SatsueiLbl2, "(+0.3EV) 5.6mm Soft");
    EXPECT_EQ(info.FileSizeLbl, ExifTexts::FileSizeText(jpeg.size()));

    const ExifExportPositions& at = info.Export;
    // The APP1 length field at bytes 4–5 is big-endian as in any JPEG and counts its own two
    // bytes, hence the payload size + 2 on the next line.
    EXPECT_EQ(at.ExifBlockLength, (quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    EXPECT_EQ(at.ExifBlockLength, FullCamera(order).App1Payload().size() + 2);
    const std::tuple<qint64, quint16, quint16> entries[] = {
        {at.ExifOrientationPos, ExifBuilder::Orientation, 3},
        {at.ExifWidthPos, PixelX, 4},
        {at.ExifHeightPos, PixelY, 4},
    };
    for (const auto& [pos, tag, type] : entries) {
        // 12 is the start marker, APP1 marker, length and "Exif\0\0" (2 + 2 + 2 + 6); any entry
        // lies past them.
        ASSERT_GT(pos, 12);
        // Type, count and value fill the 10 bytes from pos onward, and all of them must lie inside
        // the segment.
        ASSERT_LT(pos + 10, 4 + at.ExifBlockLength);
        EXPECT_EQ(ReadU16(order, jpeg, pos - 2), tag);
        EXPECT_EQ(ReadU16(order, jpeg, pos), type);
    }
    // Reading the same bytes from memory gives the same panel.
    const PhotoInfo fromMemory = ReadPhotoInfoData(jpeg, "IMG_0001.JPG");
    EXPECT_EQ(fromMemory.SatsueiLbl2, info.SatsueiLbl2);
    // The whole position set must match, not only the texts.
    EXPECT_EQ(fromMemory.Export, info.Export);
}

// A TIFF file is its own TIFF structure: positions are plain offsets.
TEST_P(ExifByteOrder, TiffFileReadsFromOffsetZero)
{
    const Order order = GetParam();
    const QByteArray tiff = TiffBytes(FullCamera(order));
    const PhotoInfo info = ReadPhotoInfoData(tiff, "scan.tiff");
    EXPECT_FALSE(info.Unreadable);
    EXPECT_EQ(info.CameraLbl, "PowerShot S40 [v1.00]");
    EXPECT_EQ(info.SatsueiLbl, "F9.5 1/1000 ISO200");
    // A TIFF has no APP1 segment, so the length is 0 and the positions are offsets from the start
    // of the file.
    EXPECT_EQ(info.Export.ExifBlockLength, 0);
    EXPECT_EQ(ReadU16(order, tiff, info.Export.ExifOrientationPos - 2), ExifBuilder::Orientation);
}

TEST_P(ExifByteOrder, TheFirstIfdIsWhereTheHeaderSays)
{
    const Order order = GetParam();
    // 14 puts the IFD right after the 8-byte header and "NIKON\0"; the others leave a run of 0xFF
    // bytes in between.
    for (quint32 ifdAt : {14u, 600u, 20'000u}) {  // the last one past the file's first kilobytes
        const QByteArray tiff = TiffWithIfdAt(order, ifdAt);
        TempFolder folder;
        for (const QString& name : {QStringLiteral("scan.tif"), QStringLiteral("camera.jpg")}) {
            SCOPED_TRACE(QString("%1 with its IFD at %2").arg(name).arg(ifdAt).toStdString());
            const QByteArray bytes = name.endsWith(".tif")
                                         ? tiff
                                         : JpegCodec::Encode(SyntheticPhoto(32, 24), 85, "Exif" + QByteArray(2, 0) + tiff);
            const PhotoInfo info = ReadPhotoInfo(folder.write(name, bytes));
            EXPECT_FALSE(info.Unreadable);
            EXPECT_EQ(info.MakerLbl, "(NIKON)");
            EXPECT_EQ(info.SatsueiLbl, "ISO400");
        }
    }
}

// Camera RAW files built as TIFF (DNG, NEF, CR2, ARW…) show their camera
// block as a TIFF does; the others, not TIFF-built, show none.
TEST_P(ExifByteOrder, TiffBuiltRawFilesShowTheirCameraBlock)
{
    const QByteArray tiff = TiffWithIfdAt(GetParam(), 600);
    TempFolder folder;
    // The extension is matched regardless of case ("b.NEF").
    for (const char* name : {"a.dng", "b.NEF", "c.cr2", "d.arw", "e.pef", "f.srw"}) {
        const PhotoInfo info = ReadPhotoInfo(folder.write(name, tiff));
        EXPECT_EQ(info.MakerLbl, "(NIKON)") << name;
        EXPECT_EQ(info.SatsueiLbl, "ISO400") << name;
    }
    // The same TIFF bytes named .cr3 are not walked, so no maker is shown.
    EXPECT_TRUE(ReadPhotoInfo(folder.write("g.cr3", tiff)).MakerLbl.isEmpty());
}

// Gives the instances readable names in test output.
INSTANTIATE_TEST_SUITE_P(IntelAndMotorola, ExifByteOrder,
                         ::testing::Values(Order::Intel, Order::Motorola),
                         [](const auto& info) { return info.param == Order::Intel ? "Intel" : "Motorola"; });

// Values read out of the value field itself: a text of four bytes or less,
// a short whose low byte holds the flash bit.
TEST(PhotoInfo, ShortValuesInsideTheEntry)
{
    // "D1" with its NUL fits in four bytes, so it sits in the value field; Flash 0x10 has the
    // fired bit clear. With no Make and no date, the maker stays empty and HasShootingDate is
    // false.
    ExifBuilder b(Order::Motorola);
    b.Ascii(Ifd::Main, ExifBuilder::Model, "D1")
        .Short(Ifd::Exif, ExifBuilder::Flash, 0x10)  // not fired
        .Short(Ifd::Exif, Sharpness, 2)
        .SRational(Ifd::Exif, ExposureBias, 0, 1);
    const PhotoInfo info = ReadPhotoInfoData(CameraJpeg(b), "a.jpg");
    EXPECT_EQ(info.CameraLbl, "D1");
    EXPECT_EQ(info.StrobeLbl, "");
    EXPECT_EQ(info.SatsueiLbl2, "(0.0EV) Hard");
    EXPECT_EQ(info.MakerLbl, "");
    EXPECT_FALSE(info.HasShootingDate);
}

TEST(PhotoInfo, ExposureTimeExamples)
{
    const std::pair<std::pair<uint32_t, uint32_t>, QString> cases[] = {
        {{10, 1000}, "1/100 "}, {{2, 1}, "2 "}, {{1, 1}, "1 "}};
    for (const auto& [value, text] : cases) {
        // Only the exposure time is set, so SatsueiLbl holds its text alone, trailing space
        // included.
        ExifBuilder b;
        b.Rational(Ifd::Exif, ExifBuilder::ExposureTime, value.first, value.second);
        EXPECT_EQ(ReadPhotoInfoData(CameraJpeg(b), "a.jpg").SatsueiLbl, text);
    }
}

// A zero divisor leaves out only that value; the rest of the panel is shown.
TEST(PhotoInfo, ZeroDenominatorsLeaveOnlyThatValueOut)
{
    ExifBuilder b;
    b.Ascii(Ifd::Main, ExifBuilder::Model, "KV-10")
        .Rational(Ifd::Exif, ExifBuilder::ExposureTime, 0, 10000)
        .Rational(Ifd::Exif, ExifBuilder::FNumber, 28, 0)
        .Short(Ifd::Exif, ExifBuilder::IsoSpeed, 100)
        .SRational(Ifd::Exif, ExposureBias, 3, 0)
        .Rational(Ifd::Exif, ExifBuilder::FocalLength, 0, 0)
        .Ascii(Ifd::Exif, ExifBuilder::DateTimeOriginal, "2023:12:01 08:09:10");
    const PhotoInfo info = ReadPhotoInfoData(CameraJpeg(b), "a.jpg");
    EXPECT_FALSE(info.Unreadable);
    // The 0/10000 exposure time is left out, while FNumber 28/0 still prints F0.0.
    EXPECT_EQ(info.SatsueiLbl, "F0.0 ISO100");
    // Bias 3/0 and focal length 0/0 both print zero values rather than vanishing.
    EXPECT_EQ(info.SatsueiLbl2, "(0.0EV) 0.0mm ");
    EXPECT_EQ(info.CameraLbl, "KV-10");
    // The date still comes through even though other values were damaged.
    EXPECT_EQ(info.HidukeLbl, "23/12/01");

    // With the time unknown, the shutter speed value takes its place.
    b.SRational(Ifd::Exif, ShutterSpeed, 7, 1);
    // The APEX 7 gives 1/128, placed where the exposure time would stand, between aperture and
    // ISO.
    EXPECT_EQ(ReadPhotoInfoData(CameraJpeg(b), "a.jpg").SatsueiLbl, "F0.0 1/128 ISO100");
    ExifBuilder zeroShutter;
    // A zero divisor gives no shutter text, and with nothing else set SatsueiLbl is empty.
    zeroShutter.SRational(Ifd::Exif, ShutterSpeed, 7, 0);
    const PhotoInfo noShutter = ReadPhotoInfoData(CameraJpeg(zeroShutter), "a.jpg");
    EXPECT_FALSE(noShutter.Unreadable);
    EXPECT_EQ(noShutter.SatsueiLbl, "");
}

TEST(PhotoInfo, FileSizeOfFilesWithoutExif)
{
    TempFolder folder;
    // Without Exif the size label is still filled, from the length of the file.
    EXPECT_EQ(ReadPhotoInfo(folder.write("big.png", QByteArray(2'730'499, 'x'))).FileSizeLbl, "[2730KB]");
    const PhotoInfo small = ReadPhotoInfo(folder.write("small.bmp", QByteArray(5'000, 'x')));
    EXPECT_EQ(small.FileSizeLbl, "   [5KB]");
    EXPECT_FALSE(small.Unreadable);
    EXPECT_EQ(small.CameraLbl, "");
}

// Only an APP1 segment directly after the start marker is read: the encoder's
// JFIF segment in front of the Exif segment hides it.
TEST(PhotoInfo, ExifAfterJfifSegmentIsNotRead)
{
    const QByteArray camera = CameraJpeg(FullCamera(Order::Intel));
    // An 18-byte APP0 JFIF segment; put in at offset 2 it comes before the camera's APP1.
    const QByteArray app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    const QByteArray jfifFirst = QByteArray(camera).insert(2, app0);
    // The changed file still decodes, so an empty panel comes from the Exif reader, not from
    // damage.
    ASSERT_TRUE(JpegCodec::DecodeData(jfifFirst, *std::make_unique<Dib>()));

    const PhotoInfo info = ReadPhotoInfoData(jfifFirst, "a.jpeg");
    EXPECT_FALSE(info.Unreadable);
    EXPECT_EQ(info.CameraLbl, "");
    EXPECT_EQ(info.SatsueiLbl, "");
    // A default ExifExportPositions is all zeros, so nothing would be patched.
    EXPECT_EQ(info.Export, ExifExportPositions{});
    // The encoder's own file (JFIF only) likewise.
    EXPECT_EQ(ReadPhotoInfoData(JpegCodec::Encode(SyntheticPhoto(8, 8), 80), "a.jpg").Export,
              ExifExportPositions{});
}

// The positions belong to one photo: reading a photo without Exif after a
// camera photo gives zeros, so the export never patches a foreign block.
TEST(PhotoInfo, ExportPositionsAreResetForEveryPhoto)
{
    TempFolder folder;
    const PhotoInfo camera = ReadPhotoInfo(folder.write("a.jpg", CameraJpeg(FullCamera(Order::Intel))));
    ASSERT_GT(camera.Export.ExifBlockLength, 0);
    const QString plainPath = folder.write("b.jpg", JpegCodec::Encode(SyntheticPhoto(8, 8), 80));
    // A plain JPEG read after a camera photo must not keep the camera photo's positions.
    EXPECT_EQ(ReadPhotoInfo(plainPath).Export, ExifExportPositions{});
    ExifBuilder noPositions;
    noPositions.Ascii(Ifd::Main, ExifBuilder::Model, "X");
    const PhotoInfo other = ReadPhotoInfo(folder.write("c.jpg", CameraJpeg(noPositions)));
    // The APP1 segment is there, so its length is set, but the entries with positions are absent,
    // so those stay 0.
    EXPECT_GT(other.Export.ExifBlockLength, 0);
    EXPECT_EQ(other.Export.ExifOrientationPos, 0);
    EXPECT_EQ(other.Export.ExifWidthPos, 0);
}

// Values beyond the first kilobytes of the file are read on demand.
TEST(PhotoInfo, ValuesFarIntoTheFile)
{
    ExifBuilder b = FullCamera(Order::Intel);
    b.Ascii(Ifd::Main, 270, QByteArray(40'000, 'd'));  // ImageDescription, stored first
    TempFolder folder;
    const QByteArray jpeg = CameraJpeg(b);
    const PhotoInfo info = ReadPhotoInfo(folder.write("far.jpg", jpeg));
    EXPECT_FALSE(info.Unreadable);
    EXPECT_EQ(info.CameraLbl, "PowerShot S40 [v1.00]");
    EXPECT_EQ(info.SatsueiLbl2, "(+0.3EV) 5.6mm Soft");
    EXPECT_GT(info.Export.ExifWidthPos, 40'000);
}

}  // namespace
