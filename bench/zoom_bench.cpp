// Zoom mode on a 24-megapixel photo against libjpeg's plain decode of the
// same file, measured alternately in one run (medians):
//   (a) libjpeg plain full-size decode (the baseline)
//   (b) zoom step to 100 %: RenderZoomView (canvas, window, sharpening), chrome
//   (c) zoom step to 50 %
//   (d) drag step at 100 %: MoveZoomDrag (the window copy)
//   (e) drag step on a 1280 x 960 photo at 1600 % (canvas reduction E = 4)
// Targets: b, c <= 0.5 a; d, e <= a / 50.
//
//   zoom_bench [width height rounds]   (default 6000 4000 7)

#include "BenchSupport.h"
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "display/Render.h"
#include "display/Zoom.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace {

struct Scene {
    ViewerState state;
    DisplayState display;
    ZoomView zoom;
    Dib view{800, 600};
    int step = 0;

    explicit Scene(Dib photo)
    {
        state.SourceImage = std::move(photo);
        state.DisplayedPhoto = "photo.jpg";
        state.GlobalSharpness = 12;
        state.GlobalEffect = 1;  // chrome
        state.HistogramAuto = 1;
    }
    void ZoomTo(int percent, double scale)
    {
        state.ZoomPercent = percent;
        state.ZoomScale = scale;
        state.ZoomFocusX = state.ZoomFocusY = -1;
        RenderZoomView(state, display, zoom, view);
    }
    // One mouse move of a drag, back and forth so the window stays inside.
    void Drag()
    {
        if (!zoom.ZoomDragging) BeginZoomDrag(zoom, 0, 0);
        const int x = (step++ % 2) ? 0 : 37;
        MoveZoomDrag(state, display, zoom, view, x, x / 2);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);

    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    if (!WriteTestPhoto(path, width, height, 90)) return 1;
    std::printf("photo: %d x %d, quality 90, %lld bytes; view 800 x 600\n", width, height,
                static_cast<long long>(QFile(path).size()));
    const QByteArray native = QFile::encodeName(path);
    std::vector<unsigned char> plainPixels;

    Dib decoded;
    if (!JpegCodec::Decode(path, decoded)) return 1;
    Scene large(std::move(decoded));
    Scene small(SyntheticPhoto(1280, 960, 2));
    small.ZoomTo(1600, 0.0625);

    constexpr int DragSteps = 50;  // per round; the figure is one step
    std::vector<double> a, b, c, d, e;
    PlainLibjpegDecode(native.constData(), plainPixels);
    large.ZoomTo(100, 1);
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
        b.push_back(TimeMs([&] { large.ZoomTo(100, 1); }));
        d.push_back(TimeMs([&] { for (int k = 0; k < DragSteps; ++k) large.Drag(); }) / DragSteps);
        c.push_back(TimeMs([&] { large.ZoomTo(50, 2); }));
        e.push_back(TimeMs([&] { for (int k = 0; k < DragSteps; ++k) small.Drag(); }) / DragSteps);
    }
    const double base = Median(a);
    auto line = [&](const char* name, const std::vector<double>& t, const char* target) {
        std::printf("  %-44s %8.3f ms  ratio %6.4f  %s\n", name, Median(t), Median(t) / base, target);
    };
    std::printf("medians of %d rounds\n", rounds);
    line("(a) libjpeg plain decode", a, "");
    line("(b) zoom step to 100 %, chrome, sharp", b, "(target <= 0.5)");
    line("(c) zoom step to 50 %, chrome, sharp", c, "(target <= 0.5)");
    line("(d) drag step at 100 %", d, "(target <= 0.02)");
    line("(e) drag step, 1280x960 at 1600 % (E = 4)", e, "(target <= 0.02)");
    return 0;
}
