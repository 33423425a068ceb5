// Damaged, truncated and hostile Exif blocks: never a crash, a hang or a read
// out of bounds. A block that points past the end of its file makes the photo
// unreadable; a value too long for the read buffer is only left out.
#include "display/PhotoInfo.h"
#include "ExifTestBytes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ExifTestBytes;

namespace {

constexpr Order Intel = Order::Intel;

ExifBuilder Camera()
{
    return ExifBuilder::Camera(Intel)
        .Long(Ifd::Exif, 40962, 640)
        .Rational(Ifd::Exif, 37386, 350, 10);
}

// Every cut inside the Exif segment leaves some entry or value past the end.
TEST(ExifDamage, TruncatedJpegIsUnreadableAtEveryCut)
{
    const QByteArray jpeg = CameraJpeg(Camera());
    const int segmentEnd = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    for (int cut = 0; cut < segmentEnd; ++cut) {
        const PhotoInfo info = ReadPhotoInfoData(QByteArrayView(jpeg).first(cut), "cut.jpg");
        ASSERT_TRUE(info.Unreadable) << "cut at " << cut;
        EXPECT_EQ(info.CameraLbl, "");
        EXPECT_EQ(info.Export, ExifExportPositions{});
    }
    EXPECT_FALSE(ReadPhotoInfoData(QByteArrayView(jpeg).first(segmentEnd), "cut.jpg").Unreadable);
}

struct DamageCase {
    const char* name;
    ExifBuilder exif;
    bool unreadable;
    QString camera, maker;
};

std::vector<DamageCase> DamageCases()
{
    const auto withMake = [] { return ExifBuilder(Intel).Ascii(Ifd::Main, ExifBuilder::Make, "NIKON CORP"); };
    std::vector<DamageCase> cases;
    cases.push_back({"Exif pointer back to IFD0",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 1, U32(Intel, 8)), false, "", "(NIKON)"});
    cases.push_back({"Exif pointer past the end",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 1, U32(Intel, 0xFFFFFF00)), true, "", ""});
    cases.push_back({"Exif pointer with two values is not followed",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 2, U32(Intel, 0xFFFFFF00)), false, "", "(NIKON)"});
    cases.push_back({"text count beyond the read buffer",
                     withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 0xFFFFFFFF, U32(Intel, 8)), false, "", "(NIKON)"});
    cases.push_back({"text offset past the end",
                     withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 20, U32(Intel, 0x7FFFFFFF)), true, "", ""});
    cases.push_back({"rational offset past the end",
                     withMake().Raw(Ifd::Exif, ExifBuilder::FNumber, 5, 1, U32(Intel, 0xFFFFFFF8)), true, "", ""});
    cases.push_back({"date offset past the end",
                     withMake().Raw(Ifd::Exif, ExifBuilder::DateTimeOriginal, 2, 20, U32(Intel, 0xFFFFFFFF)), true, "", ""});
    cases.push_back({"empty text", withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 0, U32(Intel, 0)),
                     false, "", "(NIKON)"});
    return cases;
}

TEST(ExifDamage, CraftedEntries)
{
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& [bytes, name] : {std::pair{CameraJpeg(c.exif), "a.jpg"},
                                          std::pair{TiffBytes(c.exif), "a.tif"}}) {
            const PhotoInfo info = ReadPhotoInfoData(bytes, name);
            EXPECT_EQ(info.Unreadable, c.unreadable) << name;
            EXPECT_EQ(info.CameraLbl, c.camera) << name;
            EXPECT_EQ(info.MakerLbl, c.maker) << name;
        }
    }
}

TEST(ExifDamage, EntryCountLargerThanTheFile)
{
    QByteArray tiff = TiffBytes(Camera());
    tiff.replace(8, 2, U16(Intel, 0xFFFF));
    EXPECT_TRUE(ReadPhotoInfoData(tiff, "a.tif").Unreadable);
    // A header that stops before the entry count.
    EXPECT_TRUE(ReadPhotoInfoData(QByteArray("II*\0\x08\0\0\0", 8), "a.tif").Unreadable);
    EXPECT_TRUE(ReadPhotoInfoData(QByteArray("I"), "a.tif").Unreadable);
}

// A text longer than the read buffer but inside the file is left out; the
// rest of the block is shown.
TEST(ExifDamage, TextLongerThanTheReadBuffer)
{
    ExifBuilder b = ExifBuilder(Intel)
                        .Ascii(Ifd::Main, ExifBuilder::Make, "CASIO COMPUTER")
                        .Raw(Ifd::Main, ExifBuilder::Model, 2, 1'000'002, U32(Intel, 50'000));
    QByteArray tiff = TiffBytes(b);
    tiff.append(1'100'000 - tiff.size(), 'M');
    const PhotoInfo info = ReadPhotoInfoData(tiff, "big.tif");
    EXPECT_FALSE(info.Unreadable);
    EXPECT_EQ(info.CameraLbl, "");
    EXPECT_EQ(info.MakerLbl, "(CASIO)");

    // One byte less fits the buffer and is read.
    tiff.replace(10 + 12 + 4, 4, U32(Intel, 1'000'001));
    EXPECT_EQ(ReadPhotoInfoData(tiff, "big.tif").CameraLbl, QString(1'000'000, u'M'));
}

// 65535 Exif pointers, each back at IFD0 with its 65535 entries: the Exif
// IFD is walked once, not once per pointer (which would take hours).
TEST(ExifDamage, ManyExifPointersAreWalkedOnce)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += U16(Intel, 0xFFFF);
    const QByteArray entry = U16(Intel, ExifBuilder::ExifPointer) + U16(Intel, 4) + U32(Intel, 1) + U32(Intel, 8);
    for (int i = 0; i < 0xFFFF; ++i) tiff += entry;
    tiff += U32(Intel, 0);
    const PhotoInfo info = ReadPhotoInfoData(tiff, "loop.tif");
    EXPECT_FALSE(info.Unreadable);
    EXPECT_EQ(info.SatsueiLbl, "");
}

TEST(ExifDamage, FilesThatCannotBeRead)
{
    TempFolder folder;
    const PhotoInfo missing = ReadPhotoInfo(folder.file("missing.jpg"));
    EXPECT_TRUE(missing.Unreadable);
    EXPECT_EQ(missing.FileSizeLbl, "");

    const PhotoInfo tiny = ReadPhotoInfo(folder.write("tiny.jpg", QByteArray("\xFF\xD8\xFF\xE1\0", 5)));
    EXPECT_TRUE(tiny.Unreadable);
    EXPECT_EQ(tiny.FileSizeLbl, "   [0KB]");

    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.jpg"));
    EXPECT_TRUE(ReadPhotoInfo(folder.file("folder.jpg")).Unreadable);

    // A FIFO named like a photo must not block the open.
    const QString fifo = folder.file("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(ReadPhotoInfo(fifo).Unreadable);
}

}  // namespace
