// Damaged, truncated and hostile Exif blocks: never a crash, a hang or a read
// out of bounds. A block that points past the end of its file shows what was
// read before the damage and refuses nothing: whether the photo can be shown
// is the decoder's to say. A value too long for the read buffer is left out.
#include "display/PhotoInfo.h"
#include "ExifTestBytes.h"
#include "decode/ExifTexts.h"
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

// Every cut inside the Exif segment leaves some entry or value past the end:
// the texts are whole or absent, never refused, never cut in the middle.
TEST(ExifDamage, TruncatedJpegShowsWhatWasReadAtEveryCut)
{
    const QByteArray jpeg = CameraJpeg(Camera());
    const int segmentEnd = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    int makerSeen = 0;
    for (int cut = 0; cut < segmentEnd; ++cut) {
        const PhotoInfo info = ReadPhotoInfoData(QByteArrayView(jpeg).first(cut), "cut.jpg");
        ASSERT_FALSE(info.Unreadable) << "cut at " << cut;
        EXPECT_EQ(info.FileSizeLbl, ExifTexts::FileSizeText(cut));
        ASSERT_TRUE(info.MakerLbl.isEmpty() || info.MakerLbl == "(KUVO OPTICAL)") << "cut at " << cut;
        ASSERT_TRUE(info.SatsueiLbl2.isEmpty() || info.SatsueiLbl2 == "35.0mm ") << "cut at " << cut;
        makerSeen += !info.MakerLbl.isEmpty();
    }
    EXPECT_GT(makerSeen, 0);  // the Make entry comes before the cuts at the block's end
    const PhotoInfo whole = ReadPhotoInfoData(QByteArrayView(jpeg).first(segmentEnd), "cut.jpg");
    EXPECT_EQ(whole.SatsueiLbl2, "35.0mm ");
    EXPECT_EQ(whole.MakerLbl, "(KUVO OPTICAL)");
}

// Each block holds the maker before its damage: the maker is shown, the
// damaged model or value is not.
struct DamageCase {
    const char* name;
    ExifBuilder exif;
};

std::vector<DamageCase> DamageCases()
{
    const auto withMake = [] { return ExifBuilder(Intel).Ascii(Ifd::Main, ExifBuilder::Make, "NIKON CORP"); };
    std::vector<DamageCase> cases;
    cases.push_back({"Exif pointer back to IFD0",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 1, U32(Intel, 8))});
    cases.push_back({"Exif pointer past the end",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 1, U32(Intel, 0xFFFFFF00))});
    cases.push_back({"Exif pointer with two values is not followed",
                     withMake().Raw(Ifd::Main, ExifBuilder::ExifPointer, 4, 2, U32(Intel, 0xFFFFFF00))});
    cases.push_back({"text count beyond the read buffer",
                     withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 0xFFFFFFFF, U32(Intel, 8))});
    cases.push_back({"text offset past the end",
                     withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 20, U32(Intel, 0x7FFFFFFF))});
    cases.push_back({"rational offset past the end",
                     withMake().Raw(Ifd::Exif, ExifBuilder::FNumber, 5, 1, U32(Intel, 0xFFFFFFF8))});
    cases.push_back({"date offset past the end",
                     withMake().Raw(Ifd::Exif, ExifBuilder::DateTimeOriginal, 2, 20, U32(Intel, 0xFFFFFFFF))});
    cases.push_back({"empty text", withMake().Raw(Ifd::Main, ExifBuilder::Model, 2, 0, U32(Intel, 0))});
    return cases;
}

TEST(ExifDamage, CraftedEntries)
{
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& [bytes, name] : {std::pair{CameraJpeg(c.exif), "a.jpg"},
                                          std::pair{TiffBytes(c.exif), "a.tif"}}) {
            const PhotoInfo info = ReadPhotoInfoData(bytes, name);
            EXPECT_FALSE(info.Unreadable) << name;
            EXPECT_EQ(info.CameraLbl, "") << name;
            EXPECT_EQ(info.MakerLbl, "(NIKON)") << name;
            EXPECT_EQ(info.SatsueiLbl, "") << name;
        }
    }
}

// Structures cut short or not classic TIFF at all: the panel keeps the file
// size and shows what was read, the photo is not refused here.
TEST(ExifDamage, HeadersAndCountsThatLeadNowhere)
{
    QByteArray countTooLarge = TiffBytes(Camera());
    countTooLarge.replace(8, 2, U16(Intel, 0xFFFF));
    const struct {
        const char* name;
        QByteArray bytes;
        QString maker, satsuei;
    } cases[] = {
        {"entry count larger than the file", countTooLarge, "(KUVO OPTICAL)", "F5.6 1/125 ISO200"},
        {"header that stops before the entry count", QByteArray("II*\0\x08\0\0\0", 8), "", ""},
        {"first IFD past the end", QByteArray("MM\0*\x7F\xFF\xFF\xF0", 8), "", ""},
        {"one byte", QByteArray("I"), "", ""},
        // A BigTIFF's IFDs are of another layout: not walked as classic ones.
        {"BigTIFF", QByteArray("II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0", 16) + QByteArray(64, '\x01'), "", ""},
    };
    for (const auto& c : cases) {
        const PhotoInfo info = ReadPhotoInfoData(c.bytes, "a.tif");
        EXPECT_FALSE(info.Unreadable) << c.name;
        EXPECT_EQ(info.FileSizeLbl, ExifTexts::FileSizeText(c.bytes.size())) << c.name;
        EXPECT_EQ(info.MakerLbl, c.maker) << c.name;
        EXPECT_EQ(info.SatsueiLbl, c.satsuei) << c.name;
    }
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

    // Too short for an Exif block, but a file: the decoder decides.
    const PhotoInfo tiny = ReadPhotoInfo(folder.write("tiny.jpg", QByteArray("\xFF\xD8\xFF\xE1\0", 5)));
    EXPECT_FALSE(tiny.Unreadable);
    EXPECT_EQ(tiny.FileSizeLbl, "   [0KB]");

    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.jpg"));
    EXPECT_TRUE(ReadPhotoInfo(folder.file("folder.jpg")).Unreadable);

    // A FIFO named like a photo must not block the open.
    const QString fifo = folder.file("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(ReadPhotoInfo(fifo).Unreadable);
}

}  // namespace
