/*
 * Tests the date keys used for photos. ExifDateKey reads DateTimeOriginal from JPEG or TIFF bytes
 * and turns it into a 14-digit key, so "2010:11:12 13:14:15" becomes "20101112131415". It returns
 * DateKeys::NoExifDate when the file, format, structure or date cannot be used. FileDateKey gives
 * the last write time in the same form, or NoFileDate. ExifBytes builds each photo from an
 * ExifLayout, and PhotoFolder writes it to disk, so every case is read through a real file.
 */
#include "folders/DateKeys.h"

#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"

#include "folders/ExifBytes.h"
#include "folders/FolderFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct ExifCase {
    const char* what;
    const char* name;
    QByteArray bytes;
    QString key;
};

// Only the date and byte order are set, and every other layout field keeps its default. An empty
// date means no date tag is written.
ExifLayout layout(const char* date, bool littleEndian = true)
{
    ExifLayout l;
    l.dateTimeOriginal = date;
    l.littleEndian = littleEndian;
    return l;
}

}  // namespace

TEST(ExifDateKey, ReadsDateTimeOriginalOrGivesTheNoDateKey)
{
    const QString none = DateKeys::NoExifDate;
    // firstIfd puts the date into IFD0 rather than the Exif IFD.
    ExifLayout firstIfd = layout("2001:02:03 04:05:06");
    firstIfd.dateInFirstIfd = true;
    ExifLayout far = layout("2005:05:05 05:05:05");
    far.padding = 6000;  // the date lies beyond the first block read
    const QByteArray jpeg = ExifBytes::Jpeg(layout("2010:11:12 13:14:15"));

    const std::vector<ExifCase> cases = {
        {"little-endian JPEG", "a.jpg", jpeg, "20101112131415"},
        {"big-endian JPEG", "a.JPEG", ExifBytes::Jpeg(layout("1999:12:31 23:59:58", false)), "19991231235958"},
        {".jpe", "a.jpe", jpeg, "20101112131415"},
        {"TIFF, base 0", "a.tif", ExifBytes::Tiff(layout("2020:02:29 00:00:01")), "20200229000001"},
        {"big-endian TIFF", "a.TIFF", ExifBytes::Tiff(layout("2020:02:29 00:00:01", false)), "20200229000001"},
        {"date in the first IFD", "a.jpg", ExifBytes::Jpeg(firstIfd), "20010203040506"},
        {"date far into the file", "a.jpg", ExifBytes::Jpeg(far), "20050505050505"},
        {"no date tag", "a.jpg", ExifBytes::Jpeg(layout("")), none},
        {"blank date of an unset clock", "a.jpg", ExifBytes::Jpeg(layout("    :  :     :  :  ")), none},
        {"APP0 before the Exif segment", "a.jpg", ExifBytes::JfifFirst(layout("2010:11:12 13:14:15")), none},
        {"not a photo format that carries Exif", "a.bmp", jpeg, none},
        {"cut inside the IFDs", "a.jpg", jpeg.left(40), none},
        {"cut inside the date", "a.jpg", jpeg.left(jpeg.size() - 12), none},
        {"shorter than the JPEG header", "a.jpg", QByteArray("\xFF\xD8\xFF\xE1", 4), none},
        {"empty file", "a.tif", QByteArray(), none},
    };
    // A fresh folder per case, since many cases reuse the name a.jpg.
    for (const ExifCase& c : cases) {
        PhotoFolder f;
        EXPECT_EQ(ExifDateKey(f.add(QString::fromLatin1(c.name), c.bytes)), c.key) << c.what;
    }
}

// libtiff writes the first IFD after the picture data; the header says where.
TEST(ExifDateKey, TakesTheFirstIfdWhereTheHeaderSays)
{
    const auto u16 = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    const auto u32 = [&](quint32 v) { return u16(quint16(v)) + u16(quint16(v >> 16)); };
    // 5000 + 2 + 12 + 4 = 5018 lies just after the entry count, the single 12-byte entry and the
    // next-IFD offset.
    const quint32 ifdAt = 5000, dateAt = ifdAt + 2 + 12 + 4;
    QByteArray tiff = QByteArray("II*\0", 4) + u32(ifdAt);
    tiff += QByteArray(ifdAt - 8, '\xFF');  // picture data
    // One entry with tag 36867 (DateTimeOriginal), of type 2 (ASCII) and count 20, so the value
    // sits at dateAt rather than inside the entry. It is followed by a next-IFD offset of 0.
    tiff += u16(1) + u16(36867) + u16(2) + u32(20) + u32(dateAt) + u32(0);
    tiff += QByteArray("2019:08:07 06:05:04", 20);
    PhotoFolder f;
    EXPECT_EQ(ExifDateKey(f.add("scan.tif", tiff)), "20190807060504");
    tiff[2] = '+';  // the same bytes as a BigTIFF are not walked as a classic one
    EXPECT_EQ(ExifDateKey(f.add("big.tif", tiff)), DateKeys::NoExifDate);
}

TEST(ExifDateKey, MissingFileOrFolderGivesTheNoDateKey)
{
    PhotoFolder f;
    EXPECT_EQ(ExifDateKey(f.file("missing.jpg")), DateKeys::NoExifDate);
    QDir(f.path()).mkdir("folder.jpg");
    EXPECT_EQ(ExifDateKey(f.file("folder.jpg")), DateKeys::NoExifDate);
}

TEST(ExifDateKey, KvoFileIsReadThroughItsBasePhoto)
{
    PhotoFolder f;
    f.add("IMG_0001.JPG", ExifBytes::Jpeg(layout("2015:06:07 08:09:10")));
    // The base photo is found from the kvo name, whatever the case of its extension or any
    // "-002"-style suffix. The kvo's own contents give no date, and without a base photo there is
    // no key.
    EXPECT_EQ(ExifDateKey(f.add("IMG_0001_JPG-002.kvo", "100\r\n")), "20150607080910");
    EXPECT_EQ(ExifDateKey(f.add("IMG_0001_jpg.kvo", "100\r\n")), "20150607080910");
    EXPECT_EQ(ExifDateKey(f.add("orphan_jpg.kvo", "100\r\n")), DateKeys::NoExifDate);
}

TEST(ExifDateKey, SurvivesPointersThatLoopOrLeadOutOfTheFile)
{
    // Exif IFD pointer of IFD0 pointing back at IFD0 itself, and a huge count.
    QByteArray tiff = ExifBytes::Tiff(layout("2010:11:12 13:14:15"));
    tiff[26] = 8;  // IFD0's second entry value (Exif IFD offset) -> 8
    PhotoFolder f;
    EXPECT_EQ(ExifDateKey(f.add("loop.tif", tiff)), DateKeys::NoExifDate);

    QByteArray huge = ExifBytes::Tiff(layout("2010:11:12 13:14:15"));
    huge[8] = char(0xFF);
    huge[9] = char(0xFF);  // 65535 entries in a 60-byte file
    EXPECT_EQ(ExifDateKey(f.add("huge.tif", huge)), DateKeys::NoExifDate);

    QByteArray outside = ExifBytes::Tiff(layout("2010:11:12 13:14:15"));
    // In little-endian order, bytes 26 to 29 form the offset. A high byte of 0x7F puts it beyond
    // 0x7F000000, far outside the 60-byte file.
    outside[26] = char(0xF0);
    outside[29] = char(0x7F);  // Exif IFD far past the end
    EXPECT_EQ(ExifDateKey(f.add("outside.tif", outside)), DateKeys::NoExifDate);
}

TEST(FileDateKey, LocalLastWriteTimeOrZerosForNoFile)
{
    PhotoFolder f;
    // The write time is given as local time, and the key must show the same digits.
    const QString path = f.add("a.jpg", "x", QDateTime(QDate(2009, 8, 7), QTime(6, 5, 4)));
    EXPECT_EQ(FileDateKey(path), "20090807060504");
    EXPECT_EQ(FileDateKey(f.file("missing.jpg")), DateKeys::NoFileDate);
}

TEST(ExifDateKey, ReadsCameraJpegsWrittenByTheEncoder)
{
    const Dib picture = SyntheticPhoto(64, 48);
    PhotoFolder f;
    // The same camera payload must give the same key in either byte order.
    for (auto order : {ExifBuilder::Order::Intel, ExifBuilder::Order::Motorola}) {
        const QByteArray jpeg = JpegCodec::Encode(picture, 80, ExifBuilder::Camera(order).App1Payload());
        ASSERT_FALSE(jpeg.isEmpty());
        EXPECT_EQ(ExifDateKey(f.add("camera.jpg", jpeg)), "20240518102107");
    }
    // The plain encoder output starts with JFIF's APP0: no shooting date.
    EXPECT_EQ(ExifDateKey(f.add("plain.jpg", JpegCodec::Encode(picture, 80))), DateKeys::NoExifDate);
}

TEST(ExifDateKey, FifoNamedLikeAPhotoDoesNotBlock)
{
    PhotoFolder f;
    const QString fifo = f.file("pipe.jpg");
    // Opening a fifo for reading waits for a writer, so this test only ends if ExifDateKey never
    // opens it that way.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ExifDateKey(fifo), DateKeys::NoExifDate);
}
