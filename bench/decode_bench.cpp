// Our JPEG decode for the view (JpegCodec::Decode, full size, best quality,
// into Dib rows) against libjpeg's plain decode of the same file, measured
// alternately in one run. Prints the ratio ours / plain; 1.00 = no overhead.
// Two pairs: output buffers reused from decode to decode (the viewer keeps
// one source bitmap), and a new buffer for every decode on both sides.
//
//   decode_bench [width height rounds]   (default 6000 4000 7: 24 megapixels)

#include "BenchSupport.h"
#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

// A plain new[] buffer: allocated for each decode, never cleared.
struct FreshBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    size_t length = 0;
    void resize(size_t n) { bytes.reset(new unsigned char[n]); length = n; }
    unsigned char* data() { return bytes.get(); }
    size_t size() const { return length; }
};

struct Timings {
    std::vector<double> plain, ours;
};

double Milliseconds(QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

void Report(const char* title, const Timings& t)
{
    const double plain = Median(t.plain), mine = Median(t.ours);
    std::printf("%s (median of %zu)\n", title, t.plain.size());
    std::printf("  libjpeg plain decode: %7.1f ms\n", plain);
    std::printf("  JpegCodec::Decode:    %7.1f ms\n", mine);
    std::printf("  ratio ours / plain:   %7.3f\n", mine / plain);
}

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);

    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    const QByteArray exif = ExifBuilder::Camera().App1Payload();
    if (!WriteTestPhoto(path, width, height, 90, exif)) return 1;
    std::printf("photo: %d x %d, quality 90 with Exif, %lld bytes\n", width, height,
                static_cast<long long>(QFile(path).size()));

    const QByteArray nativePath = QFile::encodeName(path);
    const char* native = nativePath.constData();
    QElapsedTimer timer;
    Timings reused, fresh;
    std::vector<unsigned char> plainPixels;
    Dib ours;
    // One warm-up of each, then alternate so that drift hits both alike.
    PlainLibjpegDecode(native, plainPixels);
    JpegCodec::Decode(path, ours);
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        PlainLibjpegDecode(native, plainPixels);
        reused.plain.push_back(Milliseconds(timer));
        timer.start();
        const bool ok = JpegCodec::Decode(path, ours);
        reused.ours.push_back(Milliseconds(timer));
        if (!ok) return std::fprintf(stderr, "JpegCodec::Decode failed\n"), 1;

        FreshBuffer plainFresh;
        timer.start();
        PlainLibjpegDecode(native, plainFresh);
        fresh.plain.push_back(Milliseconds(timer));
        Dib oursFresh;
        timer.start();
        JpegCodec::Decode(path, oursFresh);
        fresh.ours.push_back(Milliseconds(timer));
    }
    Report("reused output buffer", reused);
    Report("new output buffer per decode", fresh);
    return 0;
}
