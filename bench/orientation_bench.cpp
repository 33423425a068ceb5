// Opening a 24-megapixel photo that the camera recorded turned, against
// libjpeg's plain decode of the same file, measured alternately in one run
// (medians). "Opening" is the whole sequence of a click on a thumbnail:
// the information panel, the decode, the Orientation read, and the fitted
// render into an 800 x 600 view (high quality, the first-run defaults).
//   (a) libjpeg plain full-size decode (the baseline)
//   (b) open an Orientation-1 photo            (the same pixels, not turned)
//   (c) open an Orientation-6 photo            target <= 1.3 a
//   (d) open an Orientation-7 photo (mirrored, turned)
// The turn is read from the source inside the fit's box filter (view x runs
// along source rows), so (c) costs what (b) costs; the mirror of (d) is one
// pass over the decoded rows.
//
//   orientation_bench [width height rounds]   (default 6000 4000 7)

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/OpenSequence.h"
#include "display/PhotoInfo.h"
#include "display/Render.h"
#include "folders/PhotoList.h"
#include "BenchSupport.h"
#include "support/PhotoFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class NoWindow : public PhotoOpenView {
public:
    void ShowLoading(const QString&) override {}
    void ClearHistogram() override {}
    void ShowInfo(const PhotoInfo&) override {}
    void ShowReadError(const QString&, bool) override { std::exit(1); }
    void Render() override {}
    void OpenPhotoByPath(const QString&) override {}
    void RedrawStrip() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);

    QTemporaryDir dir;
    for (const int orientation : {1, 6, 7}) {
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
        const QByteArray exif = ExifBuilder::Camera(ExifBuilder::Order::Intel, uint16_t(orientation)).App1Payload();
        if (!WriteTestPhoto(path, width, height, 90, exif)) return 1;
    }
    const QByteArray native = QFile::encodeName(dir.filePath("o6.jpg"));
    std::printf("photo: %d x %d, quality 90, %lld bytes; view 800 x 600\n", width, height,
                static_cast<long long>(QFile(dir.filePath("o6.jpg")).size()));

    auto state = std::make_unique<ViewerState>();
    ViewerState& s = *state;
    s.CurrentFolder = dir.path();
    s.PhotoFolderNo = 0;  // no thumbnail cache involved
    BuildPhotoList(s);
    DisplayState display;
    Dib view(800, 600);
    PhotoInfo info;
    NoWindow window;
    auto open = [&](int index) {
        s.CurrentPhoto = index;
        if (OpenListedPhoto(s, info, index, window) != OpenOutcome::Shown) std::exit(1);
        RenderView(s, display, view);
    };
    // The list is sorted by name: o1, o6, o7.
    std::vector<unsigned char> plainPixels;
    std::vector<double> a, b, c, d;
    PlainLibjpegDecode(native.constData(), plainPixels);
    open(2);
    if (s.ImageWidth != height || s.ImageHeight != width) {
        std::printf("the Orientation-6 photo is not shown upright\n");
        return 1;
    }
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
        b.push_back(TimeMs([&] { open(1); }));
        c.push_back(TimeMs([&] { open(2); }));
        d.push_back(TimeMs([&] { open(3); }));
    }
    const double base = Median(a);
    auto line = [&](const char* name, const std::vector<double>& t, const char* target) {
        std::printf("  %-40s %7.1f ms  ratio %5.3f  %s\n", name, Median(t), Median(t) / base, target);
    };
    std::printf("medians of %d rounds\n", rounds);
    line("(a) libjpeg plain decode", a, "");
    line("(b) open Orientation 1", b, "");
    line("(c) open Orientation 6 (upright)", c, "(target <= 1.30)");
    line("(d) open Orientation 7 (mirror + turn)", d, "");
    return 0;
}
