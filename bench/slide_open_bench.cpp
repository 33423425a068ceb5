// Opening the next slide of a running slideshow: a 24-megapixel JPEG read,
// decoded and rendered fitted into the 1920 x 1080 slide buffer, as the run
// does it (no photo decoded ahead), against libjpeg's plain full-size decode
// of the same file, alternately in one run (medians):
//   (a) libjpeg plain full-size decode (the baseline)
//   (b) the open of a listed photo into SlideBuffer, high quality
//   (c) the same in fast mode
// Target: b <= 1.25 a.
//
//   slide_open_bench [width height rounds]   (default 6000 4000 7)

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/OpenSequence.h"
#include "display/PhotoInfo.h"
#include "display/Render.h"
#include "folders/PhotoList.h"
#include "BenchSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// What the window does during a run: nothing on screen, the render into the slide buffer.
class SlideView : public PhotoOpenView {
public:
    SlideView(ViewerState& s, DisplayState& d) : s_(s), d_(d) {}
    void ShowLoading(const QString&) override {}
    void ClearHistogram() override {}
    void ShowInfo(const PhotoInfo&) override {}
    void ShowReadError(const QString&, bool) override { std::exit(1); }
    void Render() override { RenderView(s_, d_, s_.SlideBuffer); }
    void OpenPhotoByPath(const QString&) override {}
    void RedrawStrip() override {}

private:
    ViewerState& s_;
    DisplayState& d_;
};

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);

    QTemporaryDir dir;
    const QString path = dir.filePath("IMG_0001.JPG");
    if (!WriteTestPhoto(path, width, height, 90)) return 1;
    std::printf("photo: %d x %d, quality 90, %lld bytes; slide buffer 1920 x 1080\n", width, height,
                static_cast<long long>(QFile(path).size()));
    const QByteArray native = QFile::encodeName(path);

    ViewerState state;
    DisplayState display;
    state.CurrentFolder = dir.path();
    BuildPhotoList(state);
    if (state.PhotoCount != 1) return 1;
    state.CurrentPhoto = 1;
    state.ViewWidth = 1920;
    state.ViewHeight = 1080;
    state.SlideshowRunning = true;
    state.SlideBuffer.SetSize(1920, 1080);
    state.GlobalSharpness = 12;
    SlideView view(state, display);
    PhotoInfo info;
    auto open = [&](int quality) {
        state.QualityMode = quality;
        if (OpenListedPhoto(state, info, 1, view) != OpenOutcome::Shown) std::exit(1);
    };

    std::vector<unsigned char> plainPixels;
    std::vector<double> a, b, c;
    // Warm-up, then alternate so that drift on the shared machine hits all alike.
    PlainLibjpegDecode(native.constData(), plainPixels);
    open(0);
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
        b.push_back(TimeMs([&] { open(0); }));
        c.push_back(TimeMs([&] { open(1); }));
    }
    const double base = Median(a);
    auto line = [&](const char* name, const std::vector<double>& t, const char* target) {
        std::printf("  %-40s %7.1f ms  ratio %5.3f  %s\n", name, Median(t), Median(t) / base, target);
    };
    std::printf("medians of %d rounds\n", rounds);
    line("(a) libjpeg plain decode", a, "");
    line("(b) next slide into SlideBuffer, high", b, "(target <= 1.25)");
    line("(c) next slide into SlideBuffer, fast", c, "");
    return 0;
}
