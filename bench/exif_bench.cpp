// ReadPhotoInfo on a camera-like JPEG (a large picture behind a full Exif
// block with a maker note) against plainly reading the file's first 64 KB,
// measured alternately in one run. Prints the ratio ours / plain; the goal
// is at most 2.
//
//   exif_bench [width height rounds reads]   (default 4000 3000 9 2000)

#include "BenchSupport.h"
#include "decode/JpegCodec.h"
#include "display/PhotoInfo.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using Ifd = ExifBuilder::Ifd;

// A block as cameras write it: IFD0 texts, a full Exif IFD and a long maker
// note between the values.
QByteArray CameraExif()
{
    QByteArray makerNote(12'000, '\0');
    for (int i = 0; i < makerNote.size(); ++i) makerNote[i] = char(i * 31 + 7);
    ExifBuilder b = ExifBuilder::Camera(ExifBuilder::Order::Intel, 1);
    b.Ascii(Ifd::Main, 305, "Ver1.00")
        .Raw(Ifd::Exif, 37500, 7, uint32_t(makerNote.size()), makerNote)
        .SRational(Ifd::Exif, 37380, -1, 3)
        .Short(Ifd::Exif, 41994, 1)
        .Long(Ifd::Exif, 40962, 4000)
        .Long(Ifd::Exif, 40963, 3000);
    return b.App1Payload();
}

// The baseline: open, read the first 64 KB, close.
size_t ReadHead(const QByteArray& path)
{
    static char buffer[64 * 1024];
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return got > 0 ? size_t(got) + size_t(buffer[got / 2]) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 4000, 3000, 9);
    const int reads = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2000;

    QTemporaryDir dir;
    const QString path = dir.filePath("IMG_0001.JPG");
    if (!WriteTestPhoto(path, width, height, 92, CameraExif())) return 1;
    const QByteArray nativePath = QFile::encodeName(path);
    const PhotoInfo check = ReadPhotoInfo(path);
    std::printf("photo %dx%d, %lld bytes: %s %s / %s\n", width, height,
                (long long)QFile(path).size(), qPrintable(check.CameraLbl),
                qPrintable(check.SatsueiLbl), qPrintable(check.SatsueiLbl2));
    if (check.Unreadable || check.Export.ExifWidthPos == 0) return 1;

    // The block alone, already in memory: what the walk and the texts cost.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.read(64 * 1024);
    std::vector<double> plain, ours, parse;
    size_t sink = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < reads; ++i) sink += ReadHead(nativePath);
        plain.push_back(timer.nsecsElapsed() / 1e3 / reads);
        timer.restart();
        for (int i = 0; i < reads; ++i) sink += size_t(ReadPhotoInfo(path).SatsueiLbl.size());
        ours.push_back(timer.nsecsElapsed() / 1e3 / reads);
        timer.restart();
        for (int i = 0; i < reads; ++i) sink += size_t(ReadPhotoInfoData(head, path).SatsueiLbl.size());
        parse.push_back(timer.nsecsElapsed() / 1e3 / reads);
    }
    const double p = Median(plain), o = Median(ours);
    std::printf("median of %d rounds x %d reads (checksum %zu)\n", rounds, reads, sink);
    std::printf("  read first 64 KB:  %8.2f us\n", p);
    std::printf("  ReadPhotoInfo:     %8.2f us\n", o);
    std::printf("  of which parsing:  %8.2f us (same bytes from memory)\n", Median(parse));
    std::printf("  ratio ours / plain: %7.3f (goal <= 2)\n", o / p);
    return 0;
}
