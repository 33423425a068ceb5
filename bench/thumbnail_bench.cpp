// Thumbnail cache figures, each a ratio against a plain baseline measured
// alternately in the same run:
//  (a) MakeThumbnail of a 24-megapixel quality-90 JPEG (decode at the scale
//      the cache chooses, fit, sharpen, write the cache file) against
//      libjpeg's plain decode of the same file at the same scale with the
//      fast DCT. Two baselines: with the thumbnail's fast upsampling (like
//      for like) and with libjpeg's default smooth upsampling.
//  (b) LoadThumbnail of the eight cached thumbnails of a strip against
//      plainly reading the eight cache files' bytes.
//
//   thumbnail_bench [width height rounds]   (default 6000 4000 9)

#include "BenchSupport.h"
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailDecode.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

namespace {

size_t PlainScaledDecode(const char* path, int scaleDenom, bool fancyUpsampling,
                         std::vector<unsigned char>& row)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(scaleDenom);
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = fancyUpsampling ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo);
    row.resize(size_t(cinfo.output_width) * cinfo.output_components);
    size_t rows = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        rows += jpeg_read_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return rows;
}

// Wall time and the thread's CPU time of one measurement. The machine is
// shared: with more runnable work than cores, wall time also counts the
// waits for a core, so both are shown and both ratios printed.
class Stopwatch {
public:
    void Start()
    {
        wall_.start();
        cpu0_ = CpuMs();
    }
    void Stop(std::vector<double>& wall, std::vector<double>& cpu)
    {
        wall.push_back(wall_.nsecsElapsed() / 1e6);
        cpu.push_back(CpuMs() - cpu0_);
    }

private:
    static double CpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer wall_;
    double cpu0_ = 0;
};

struct Series {
    std::vector<double> wall, cpu;
};

// The median of the per-round ratios: drift of a shared machine hits both
// sides of a round alike.
double RatioOfRounds(const std::vector<double>& ours, const std::vector<double>& plain)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / plain[i]);
    return Median(ratios);
}

// The leanest plain read: open, read, close.
size_t PosixRead(const QByteArray& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return got > 0 ? size_t(got) : 0;
}

void PrintRatio(const char* what, const Series& ours, const Series& plain, const char* target)
{
    std::printf("  ratio %-36s wall %6.3f   cpu %6.3f   %s\n", what, RatioOfRounds(ours.wall, plain.wall),
                RatioOfRounds(ours.cpu, plain.cpu), target);
}

void PrintTime(const char* what, const Series& s, double scale, const char* unit)
{
    std::printf("  %-52s wall %8.2f %s   cpu %8.2f %s\n", what, Median(s.wall) * scale, unit,
                Median(s.cpu) * scale, unit);
}

void MakeFigures(ViewerState& state, const QString& photo, int rounds)
{
    int width = 0, height = 0;
    JpegCodec::ReadSize(photo, width, height);
    const int scale = ThumbJpegScale((width + 3) / 4, (height + 3) / 4, 320, 240);
    const QByteArray native = QFile::encodeName(photo);
    const QString cache = ThumbCachePath(state, 1, state.CurrentFolder, "photo.jpg");
    std::vector<unsigned char> row;
    Series plainFast, plainSmooth, ours;
    Stopwatch watch;
    PlainScaledDecode(native.constData(), scale, false, row);
    MakeThumbnail(state, 1, cache);
    for (int i = 0; i < rounds; ++i) {
        watch.Start();
        PlainScaledDecode(native.constData(), scale, false, row);
        watch.Stop(plainFast.wall, plainFast.cpu);
        QFile::remove(cache);  // thumbnails are made when the cache has none
        watch.Start();
        const ThumbnailOutcome outcome = MakeThumbnail(state, 1, cache);
        watch.Stop(ours.wall, ours.cpu);
        if (!outcome.Produced || !outcome.Saved) std::fprintf(stderr, "MakeThumbnail failed\n");
        watch.Start();
        PlainScaledDecode(native.constData(), scale, true, row);
        watch.Stop(plainSmooth.wall, plainSmooth.cpu);
    }
    std::printf("(a) MakeThumbnail of %d x %d at 1/%d (medians of %d rounds)\n", width, height,
                scale, rounds);
    PrintTime("libjpeg plain decode, fast DCT, fast upsampling:", plainFast, 1, "ms");
    PrintTime("libjpeg plain decode, fast DCT, smooth upsampling:", plainSmooth, 1, "ms");
    PrintTime("MakeThumbnail (decode, fit, sharpen, save):", ours, 1, "ms");
    PrintRatio("ours / plain (like for like):", ours, plainFast, "target <= 1.15");
    PrintRatio("ours / plain (smooth upsampling):", ours, plainSmooth, "");
}

void LoadFigures(ViewerState& state, int rounds)
{
    QStringList caches;
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("strip%1.jpg").arg(i);
        JpegCodec::EncodeToFile(state.CurrentFolder + "/" + name, SyntheticPhoto(640, 480, i), 90);
        state.PhotoList[i].Name = name;
        caches << ThumbCacheFile(state, 1, state.CurrentFolder, name);
    }
    state.PhotoCount = 8;
    for (int i = 1; i <= 8; ++i) LoadThumbnail(state, i);  // fills the cache
    constexpr int Repeats = 50;  // strips per timing: a strip alone is too quick to time
    std::vector<QByteArray> native;
    for (const QString& path : caches) native.push_back(QFile::encodeName(path));
    std::vector<char> buffer(64 * 1024);
    Series plainQt, plainPosix, ours;
    Stopwatch watch;
    qint64 bytes = 0;
    for (int r = 0; r < rounds * 3; ++r) {
        watch.Start();
        for (int k = 0; k < Repeats; ++k)
            for (const QString& path : caches) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
            }
        watch.Stop(plainQt.wall, plainQt.cpu);
        watch.Start();
        for (int k = 0; k < Repeats; ++k)
            for (const QByteArray& path : native) bytes += PosixRead(path, buffer);
        watch.Stop(plainPosix.wall, plainPosix.cpu);
        watch.Start();
        for (int k = 0; k < Repeats; ++k)
            for (int i = 1; i <= 8; ++i) {
                state.PhotoList[i].ThumbLoaded = false;
                if (!LoadThumbnail(state, i).FromCache) std::fprintf(stderr, "not from the cache\n");
            }
        watch.Stop(ours.wall, ours.cpu);
    }
    std::printf("(b) eight cached thumbnails of a strip (medians of %d rounds, per strip)\n",
                rounds * 3);
    const double perStrip = 1000.0 / Repeats;
    PrintTime("plain read of the 8 cache files, QFile::readAll:", plainQt, perStrip, "us");
    PrintTime("plain read of the 8 cache files, open/read/close:", plainPosix, perStrip, "us");
    PrintTime("LoadThumbnail of the 8 entries:", ours, perStrip, "us");
    PrintRatio("ours / plain QFile read:", ours, plainQt, "target <= 2");
    PrintRatio("ours / plain open/read/close:", ours, plainPosix, "");
    if (bytes == 0) std::fprintf(stderr, "nothing read\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 9);

    QTemporaryDir dir;
    ViewerState state;
    state.ThumbnailFolder = dir.filePath("Thumbnail");
    state.PhotoFolderPath[1] = dir.filePath("Pics");
    state.PhotoFolderNo = 1;
    state.CurrentFolder = state.PhotoFolderPath[1];
    QDir().mkpath(state.CurrentFolder);

    const QString photo = state.CurrentFolder + "/photo.jpg";
    if (!WriteTestPhoto(photo, width, height, 90, ExifBuilder::Camera().App1Payload())) return 1;
    std::printf("photo: %d x %d, quality 90, %lld bytes\n", width, height,
                static_cast<long long>(QFile(photo).size()));
    state.PhotoList[1].Name = "photo.jpg";
    MakeFigures(state, photo, rounds);
    LoadFigures(state, rounds);
    return 0;
}
