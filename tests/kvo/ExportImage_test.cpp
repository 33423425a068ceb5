// Saving the displayed picture as JPEG/BMP: the camera's Exif block carried
// over and patched, blocks that lie left out, and writes that never damage
// the file they replace.
#include "decode/JpegCodec.h"
#include "display/Adjust.h"
#include "display/PhotoInfo.h"
#include "kvo/ExportImage.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <QFile>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint16_t PixelX = 0xA002, PixelY = 0xA003;

// A camera JPEG whose Exif block directly follows the start marker.
QByteArray CameraJpeg(ExifBuilder::Order order, int width = 320, int height = 240)
{
    ExifBuilder exif = ExifBuilder::Camera(order, 6);
    exif.Long(ExifBuilder::Ifd::Exif, PixelX, 4000).Long(ExifBuilder::Ifd::Exif, PixelY, 3000);
    return JpegCodec::Encode(SyntheticPhoto(width, height, 7), 90, exif.App1Payload());
}

struct Entry {
    uint16_t type = 0;
    uint32_t count = 0, value = 0;
};

// Type, count and value of the entry whose type field is at `at`; SHORT
// values are read from the first two bytes of the value field.
Entry EntryAt(const QByteArray& file, qint64 at)
{
    const bool big = file.mid(12, 2) == "MM";
    auto u = [&](qint64 p, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t byte = uchar(file[p + i]);
            v |= big ? byte << (8 * (n - 1 - i)) : byte << (8 * i);
        }
        return v;
    };
    Entry e;
    e.type = uint16_t(u(at, 2));
    e.count = u(at + 2, 4);
    e.value = e.type == 3 ? u(at + 6, 2) : u(at + 6, 4);
    return e;
}

double MeanDifference(const Dib& a, const Dib& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 3; ++x) sum += std::abs(a.Row(y)[x] - b.Row(y)[x]);
    return sum / (a.Width() * 3.0 * a.Height());
}

}  // namespace

TEST(ExportImage, NamesTitlesAndQualityLabels)
{
    EXPECT_EQ(ExportImage::ProposedName("photo.JPG", false, false), "photo_s.jpg");
    EXPECT_EQ(ExportImage::ProposedName("photo_jpg-002.kvo", false, false), "photo_s.jpg");
    EXPECT_EQ(ExportImage::ProposedName("trip.jpg", true, true), "trip_S.BMP");
    EXPECT_EQ(ExportImage::DialogTitle("a_s.jpg", false),
              "表示中のサイズ・状態で写真を保存（ファイル名の「.jpg」は省略できます）");
    EXPECT_EQ(ExportImage::DialogTitle("a_S.BMP", true),
              "表示中の状態（表示倍率）で写真全体を保存（ファイル名の「.BMP」は省略できます）");
    EXPECT_EQ(ExportImage::QualityLabel(8), "画質８→");
    EXPECT_EQ(ExportImage::QualityLabel(10), "画質10→");
    EXPECT_EQ(ExportImage::JpegQuality(1), 55);
    EXPECT_EQ(ExportImage::JpegQuality(10), 100);
}

TEST(ExportImage, ExifIsCarriedOverAndPatchedInItsOwnByteOrder)
{
    for (auto order : {ExifBuilder::Order::Intel, ExifBuilder::Order::Motorola}) {
        TempFolder folder;
        const QString photo = folder.write("cam.jpg", CameraJpeg(order));
        const PhotoInfo info = ReadPhotoInfo(photo);
        ASSERT_GT(info.Export.ExifBlockLength, 0);
        ASSERT_NE(info.Export.ExifWidthPos, 0);

        const Dib picture = SyntheticPhoto(300, 200, 3);
        const QByteArray header = ExportImage::ExifHeaderFromFile(photo, info.Export, 300, 200);
        const QByteArray bytes = ExportImage::JpegFileBytes(picture, 90, header);
        const QString target = folder.file("cam_s.jpg");
        ASSERT_TRUE(ExportImage::WriteWhole(target, bytes));
        const QByteArray saved = ReadAll(target);

        // The camera block comes first, read back by the program's own reader.
        EXPECT_TRUE(saved.startsWith(header));
        const PhotoInfo back = ReadPhotoInfo(target);
        EXPECT_EQ(back.CameraLbl, info.CameraLbl);
        EXPECT_EQ(back.MakerLbl, info.MakerLbl);
        EXPECT_FALSE(back.CameraLbl.isEmpty());
        const Entry orientation = EntryAt(saved, back.Export.ExifOrientationPos);
        EXPECT_EQ(orientation.type, 3);
        EXPECT_EQ(orientation.count, 1u);
        EXPECT_EQ(orientation.value, 1u);
        const Entry width = EntryAt(saved, back.Export.ExifWidthPos), height = EntryAt(saved, back.Export.ExifHeightPos);
        EXPECT_EQ(width.type, 4);
        EXPECT_EQ(width.value, 300u);
        EXPECT_EQ(height.value, 200u);

        // The picture is the one given, within JPEG error.
        Dib decoded;
        ASSERT_TRUE(JpegCodec::Decode(target, decoded));
        ASSERT_EQ(decoded.Width(), 300);
        ASSERT_EQ(decoded.Height(), 200);
        EXPECT_LT(MeanDifference(decoded, picture), 4.0);
    }
}

TEST(ExportImage, BlocksThatDoNotHoldTogetherAreLeftOut)
{
    const QByteArray camera = CameraJpeg(ExifBuilder::Order::Intel);
    const PhotoInfo info = ReadPhotoInfoData(camera, "cam.jpg");
    ASSERT_GT(info.Export.ExifBlockLength, 0);
    const QByteArray plain("\xFF\xD8", 2);

    ExifExportPositions longer = info.Export;  // length past the end of the file
    longer.ExifBlockLength = int(camera.size()) + 10;
    EXPECT_EQ(ExportImage::ExifHeader(camera, longer, 10, 10), plain);

    ExifExportPositions outside = info.Export;  // an entry beyond the block
    outside.ExifWidthPos = info.Export.ExifBlockLength + 2;
    EXPECT_EQ(ExportImage::ExifHeader(camera, outside, 10, 10), plain);

    ExifExportPositions header = info.Export;  // an entry inside the segment header
    header.ExifOrientationPos = 4;
    EXPECT_EQ(ExportImage::ExifHeader(camera, header, 10, 10), plain);

    ExifExportPositions huge = info.Export;  // longer than the copy limit
    huge.ExifBlockLength = 999'997;
    EXPECT_EQ(ExportImage::ExifHeader(camera, huge, 10, 10), plain);

    EXPECT_EQ(ExportImage::ExifHeader(camera, ExifExportPositions{}, 10, 10), plain);

    // A JFIF segment before the Exif block: nothing recorded, nothing copied.
    const QByteArray jfif = JpegCodec::Encode(SyntheticPhoto(64, 48), 80);
    EXPECT_EQ(ReadPhotoInfoData(jfif, "j.jpg").Export.ExifBlockLength, 0);

    // A sound block gives exactly its own bytes, patched.
    const QByteArray good = ExportImage::ExifHeader(camera, info.Export, 10, 10);
    EXPECT_EQ(good.size(), info.Export.ExifBlockLength + 4);
    EXPECT_EQ(good.mid(0, 12), camera.mid(0, 12));
}

TEST(ExportImage, SizesBeyondTwoBytesGetNoSizeValue)
{
    const QByteArray camera = CameraJpeg(ExifBuilder::Order::Motorola);
    const PhotoInfo info = ReadPhotoInfoData(camera, "cam.jpg");
    const QByteArray header = ExportImage::ExifHeader(camera, info.Export, 70000, 500);
    ASSERT_EQ(header.size(), info.Export.ExifBlockLength + 4);
    const Entry width = EntryAt(header, info.Export.ExifWidthPos);
    const Entry height = EntryAt(header, info.Export.ExifHeightPos);
    EXPECT_EQ(width.count, 0u);  // no value rather than 70000 & 0xFFFF
    EXPECT_EQ(height.count, 0u);
    EXPECT_EQ(EntryAt(header, info.Export.ExifOrientationPos).value, 1u);
    // 65535 still fits.
    const QByteArray edge = ExportImage::ExifHeader(camera, info.Export, 65535, 1);
    EXPECT_EQ(EntryAt(edge, info.Export.ExifWidthPos).value, 65535u);
    EXPECT_EQ(EntryAt(edge, info.Export.ExifWidthPos).count, 1u);
}

// Sharpening while encoding must give the very file sharpening first gives,
// at every level and for pictures of one row or of many.
TEST(ExportImage, SharpeningWhileEncodingGivesTheSameFile)
{
    const QByteArray header("\xFF\xD8", 2);
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{33, 1}, std::pair{5, 700}}) {
        for (int level : {0, 4, 12, 16}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " level " << level);
            Dib first = SyntheticPhoto(width, height, 3);
            Dib during = first;
            ApplySharpness(first, 0, 0, width, height, level);
            const QByteArray expected = ExportImage::JpegFileBytes(first, 90, header);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(ExportImage::SharpenedJpegFileBytes(during, level, 90, header), expected);
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(std::memcmp(during.Row(y), first.Row(y), size_t(width) * 3), 0) << "row " << y;
        }
    }
}

TEST(ExportImage, AFailedWriteLeavesTheOldFileWhole)
{
    TempFolder folder;
    const QByteArray old = JpegCodec::Encode(SyntheticPhoto(200, 150, 9), 90);
    const QString target = folder.write("out_s.jpg", old);
    const QByteArray bigger = JpegCodec::Encode(SyntheticPhoto(800, 600, 2), 95);
    bool written = true;
    QString error;
    {
        FileSizeLimit full(4096);
        written = ExportImage::WriteWhole(target, bigger, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"out_s.jpg"});  // no temporary file left
    EXPECT_EQ(ExportImage::SaveFailedLines(target).last(), "out_s.jpg");
}

TEST(ExportImage, AProgramKilledMidWriteLeavesTheOldFileWhole)
{
    TempFolder folder;
    const QByteArray old = JpegCodec::Encode(SyntheticPhoto(200, 150, 9), 90);
    const QString target = folder.write("out_s.jpg", old);
    const QByteArray bigger = JpegCodec::Encode(SyntheticPhoto(1600, 1200, 2), 95);
    ASSERT_GT(bigger.size(), 65536);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The kernel kills the child with SIGXFSZ when the write passes 64 KiB.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        ExportImage::WriteWhole(target, bigger);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadAll(target), old);
}
