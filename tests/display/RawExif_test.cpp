// The information panel of the camera RAWs that are not a TIFF with the
// usual magic number: ORF and RW2 (a TIFF under a magic of their own), RAF
// (the Exif segment of an embedded JPEG) and CR3 (IFD0 and the Exif IFD as
// two TIFF structures in boxes of an ISO base media file). Each shows what
// the same camera block shows in a TIFF; damage shows less, never crashes.
#include "display/CameraOrientation.h"
#include "display/PhotoInfo.h"
#include "folders/DateKeys.h"

#include "ExifTestBytes.h"
#include "support/Fixtures.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using namespace ExifTestBytes;

// The tags of the panel, IFD0's in `main` and the Exif IFD's in `exif`
// (the same IFD for a plain camera block, IFD0 of a second TIFF in a CR3).
void AddCameraTags(ExifBuilder& main, ExifBuilder& exif, Ifd exifIfd)
{
    main.Ascii(Ifd::Main, ExifBuilder::Make, "FUJIFILM")
        .Ascii(Ifd::Main, ExifBuilder::Model, "X-T5")
        .Short(Ifd::Main, ExifBuilder::Orientation, 6);
    exif.Rational(exifIfd, ExifBuilder::ExposureTime, 1, 250)
        .Rational(exifIfd, ExifBuilder::FNumber, 28, 10)
        .Short(exifIfd, ExifBuilder::IsoSpeed, 800)
        .Ascii(exifIfd, ExifBuilder::DateTimeOriginal, "2025:03:09 07:05:44")
        .Short(exifIfd, ExifBuilder::Flash, 1)
        .Rational(exifIfd, ExifBuilder::FocalLength, 230, 10);
}

QByteArray CameraTiff(Order order)
{
    ExifBuilder b(order);
    AddCameraTags(b, b, Ifd::Exif);
    return TiffBytes(b);
}

// A TIFF whose magic number 42 is replaced (ORF "IIRO", RW2 "IIU\0").
QByteArray WithMagic(QByteArray tiff, const QByteArray& magic)
{
    return tiff.replace(2, 2, magic);
}

QByteArray Be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

// The RAF header (its JPEG's offset and length at 84 and 88), the JPEG, then
// sensor data.
QByteArray Raf(Order order)
{
    ExifBuilder b(order);
    AddCameraTags(b, b, Ifd::Exif);
    const QByteArray jpeg = CameraJpeg(b);
    constexpr quint32 JpegAt = 160;
    QByteArray raf = QByteArray("FUJIFILMCCD-RAW 0201FF393501X-T5").leftJustified(84, '\0');
    raf += Be32(JpegAt) + Be32(quint32(jpeg.size()));
    raf = raf.leftJustified(JpegAt, '\0') + jpeg;
    return raf + QByteArray(256, '\x5A');
}

QByteArray Le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }
QByteArray Le32(quint32 v) { return Le16(quint16(v & 0xFFFF)) + Le16(quint16(v >> 16)); }

// An RW2 as Panasonic writes one: its first IFD holds the maker's name and
// the JPEG from the RAW (tag 0x2E), whose Exif segment holds the camera
// block; no Exif IFD of its own.
QByteArray Rw2WithJpeg()
{
    ExifBuilder b(Order::Intel);
    AddCameraTags(b, b, Ifd::Exif);
    const QByteArray jpeg = CameraJpeg(b);
    constexpr quint32 IfdAt = 8, MakeAt = IfdAt + 2 + 2 * 12 + 4, JpegAt = MakeAt + 10;
    QByteArray rw2 = QByteArray("IIU\0", 4) + Le32(IfdAt) + Le16(2);
    rw2 += Le16(ExifBuilder::Make) + Le16(2) + Le32(10) + Le32(MakeAt);
    rw2 += Le16(0x2E) + Le16(7) + Le32(quint32(jpeg.size())) + Le32(JpegAt);
    rw2 += Le32(0) + QByteArray("Panasonic\0", 10) + jpeg;
    return rw2 + QByteArray(256, '\x44');
}

QByteArray Box(const QByteArray& type, const QByteArray& body) { return Be32(quint32(body.size() + 8)) + type + body; }

const QByteArray CanonUuid("\x85\xc0\xb6\x87\x82\x0f\x11\xe0\x81\x11\xf4\xce\x46\x2b\x6a\x48", 16);

// ftyp, then moov holding Canon's uuid box with CMT1 (IFD0) and CMT2 (the
// Exif IFD), then the picture data.
QByteArray Cr3(Order order)
{
    ExifBuilder ifd0(order), exif(order);
    AddCameraTags(ifd0, exif, Ifd::Main);
    const QByteArray canon = CanonUuid + Box("CNCV", "CanonCR3_001/00.10.00/00.00.00") +
                             Box("CMT1", TiffBytes(ifd0)) + Box("CMT2", TiffBytes(exif)) + Box("CMT3", "II*\0");
    const QByteArray moov = Box("mvhd", QByteArray(100, '\0')) + Box("uuid", canon) + Box("trak", QByteArray(40, '\0'));
    return Box("ftyp", "crx " + Be32(1) + "crx isom") + Box("moov", moov) + Box("mdat", QByteArray(300, '\x33'));
}

struct RawCase {
    const char* name;
    QByteArray bytes;
};

std::vector<RawCase> RawCases()
{
    const QByteArray intel = CameraTiff(Order::Intel), motorola = CameraTiff(Order::Motorola);
    return {
        {"a.orf", WithMagic(intel, "RO")},
        {"b.ORF", WithMagic(motorola, "OR")},
        {"c.orf", WithMagic(intel, "RS")},
        {"d.rw2", WithMagic(intel, QByteArray("U\0", 2))},
        {"d-jpeg.RW2", Rw2WithJpeg()},
        {"e.rwl", WithMagic(intel, QByteArray("U\0", 2))},
        {"f.raf", Raf(Order::Motorola)},
        {"g.RAF", Raf(Order::Intel)},
        {"h.cr3", Cr3(Order::Intel)},
        {"i.CR3", Cr3(Order::Motorola)},
    };
}

void ExpectFullPanel(const PhotoInfo& info, const char* name)
{
    EXPECT_FALSE(info.Unreadable) << name;
    EXPECT_EQ(info.MakerLbl, "(FUJIFILM)") << name;
    EXPECT_EQ(info.CameraLbl, "X-T5") << name;
    EXPECT_EQ(info.HidukeLbl, "25/03/09") << name;
    EXPECT_EQ(info.TimeLbl, "07:05:44") << name;
    EXPECT_EQ(info.SatsueiLbl, "F2.8 1/250 ISO800") << name;
    EXPECT_EQ(info.StrobeLbl, "★") << name;
    EXPECT_EQ(info.SatsueiLbl2, "23.0mm ") << name;
}

}  // namespace

TEST(RawExif, EachKindShowsTheWholePanel)
{
    ExpectFullPanel(ReadPhotoInfoData(CameraTiff(Order::Intel), "same-block.tif"), "the block as a TIFF");
    TempFolder folder;
    for (const RawCase& c : RawCases()) {
        ExpectFullPanel(ReadPhotoInfo(folder.write(c.name, c.bytes)), c.name);
        ExpectFullPanel(ReadPhotoInfoData(c.bytes, c.name), c.name);
        // The plug-in turns RAWs by their own orientation: the view must not
        // turn them again.
        EXPECT_EQ(CameraOrientation::OfPhotoData(c.bytes), 1) << c.name;
        // The export copies a JPEG's Exif segment only.
        EXPECT_EQ(ReadPhotoInfoData(c.bytes, c.name).Export.ExifBlockLength, 0) << c.name;
    }
}

// A RAF or CR3 whose content is not what its name says shows no camera data.
TEST(RawExif, TheContentMustMatchTheName)
{
    const QByteArray tiff = CameraTiff(Order::Intel);
    const RawCase cases[] = {{"tiff.raf", tiff}, {"tiff.cr3", tiff}, {"cr3.raf", Cr3(Order::Intel)}, {"raf.cr3", Raf(Order::Intel)}};
    for (const RawCase& c : cases) {
        const PhotoInfo info = ReadPhotoInfoData(c.bytes, c.name);
        EXPECT_EQ(info.CameraLbl, "") << c.name;
        EXPECT_EQ(info.SatsueiLbl, "") << c.name;
    }
}

// Cut anywhere, every kind shows each text whole or not at all.
TEST(RawExif, TruncatedFilesShowWhatTheyStillHold)
{
    for (const RawCase& c : RawCases()) {
        int cameraSeen = 0;
        for (qsizetype cut = 0; cut < c.bytes.size(); ++cut) {
            const PhotoInfo info = ReadPhotoInfoData(QByteArrayView(c.bytes).first(cut), c.name);
            ASSERT_FALSE(info.Unreadable);
            ASSERT_TRUE(info.CameraLbl.isEmpty() || info.CameraLbl == "X-T5") << c.name << " cut at " << cut;
            ASSERT_TRUE(info.SatsueiLbl2.isEmpty() || info.SatsueiLbl2 == "23.0mm ") << c.name << " cut at " << cut;
            cameraSeen += !info.CameraLbl.isEmpty();
        }
        EXPECT_GT(cameraSeen, 0) << c.name;
    }
}

// Offsets and sizes that point outside the file or overflow: no camera
// data from the damaged part, no read outside the file.
TEST(RawExif, HostileOffsetsAndSizesShowNothingFromThem)
{
    const QByteArray raf = Raf(Order::Intel), cr3 = Cr3(Order::Intel);
    const qsizetype moovAt = cr3.indexOf("moov") - 4, uuidAt = cr3.indexOf("uuid") - 4;
    const qsizetype cmt2At = cr3.indexOf("CMT2") - 4;
    const struct {
        const char* name;
        QByteArray bytes;
        bool cameraKept;  // IFD0's texts come before the damage
    } cases[] = {
        {"raf jpeg offset past the end", QByteArray(raf).replace(84, 4, Be32(0xFFFFFFF0)), false},
        {"raf jpeg length past the end", QByteArray(raf).replace(88, 4, Be32(0xFFFFFFF0)), false},
        {"raf jpeg offset at the end", QByteArray(raf).replace(84, 4, Be32(quint32(raf.size()))), false},
        {"raf jpeg length too short for its exif", QByteArray(raf).replace(88, 4, Be32(20)), false},
        {"raf header cut", raf.left(90), false},
        {"cr3 moov larger than the file", QByteArray(cr3).replace(moovAt, 4, Be32(0xFFFFFFF0)), false},
        {"cr3 moov of a 64-bit size past the end",
         QByteArray(cr3).replace(moovAt, 4, Be32(1)).insert(moovAt + 8, Be32(0x7FFFFFFF) + Be32(0xFFFFFFFF)), false},
        {"cr3 uuid box smaller than its header", QByteArray(cr3).replace(uuidAt, 4, Be32(3)), false},
        {"cr3 CMT2 larger than the uuid box", QByteArray(cr3).replace(cmt2At, 4, Be32(0x7FFFFFFF)), true},
        {"cr3 wrong uuid", QByteArray(cr3).replace(uuidAt + 8, 1, "\x86"), false},
    };
    for (const auto& c : cases) {
        const PhotoInfo info = ReadPhotoInfoData(c.bytes, QByteArray(c.name).startsWith("raf") ? "x.raf" : "x.cr3");
        EXPECT_FALSE(info.Unreadable) << c.name;
        EXPECT_EQ(info.CameraLbl, c.cameraKept ? "X-T5" : "") << c.name;
        EXPECT_EQ(info.SatsueiLbl, "") << c.name;
    }
}

// The photo list sorts RAWs by their shooting date as it does JPEGs, so a
// RAW+JPEG pair stays side by side; the RAWs built as TIFF with magic 42
// (DNG, NEF and their kin) among them. Cut anywhere, a RAW gives its date
// whole or the no-date key.
TEST(RawExif, EachKindGivesItsShootingDateToTheSortKey)
{
    const QString shot = "20250309070544";
    std::vector<RawCase> cases = RawCases();
    cases.push_back({"j.nef", CameraTiff(Order::Intel)});
    cases.push_back({"k.DNG", CameraTiff(Order::Motorola)});
    TempFolder folder;
    const ExifDateReader reader(folder.path());
    for (const RawCase& c : cases) {
        EXPECT_EQ(ExifDateKey(folder.write(c.name, c.bytes)), shot) << c.name;
        EXPECT_EQ(reader.Key(c.name), shot) << c.name;
        // Every cut through the headers and the camera block, which lie in
        // the first kilobyte; a few through the picture data after them.
        ASSERT_LT(c.bytes.indexOf("2025:03:09 07:05:44") + 19, 1024) << c.name;
        for (qsizetype cut = 0; cut < c.bytes.size(); cut += cut < 1024 ? 1 : 97) {
            const QString key = ExifDateKey(folder.write("cut-" + QString(c.name), c.bytes.left(cut)));
            ASSERT_TRUE(key == shot || key == DateKeys::NoExifDate) << c.name << " cut at " << cut << ": " << key.toStdString();
        }
    }
    EXPECT_EQ(ExifDateKey(folder.write("no-raw.x3f", CameraTiff(Order::Intel))), DateKeys::NoExifDate);
}
