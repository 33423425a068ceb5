// The fitted view of a 24-megapixel photo against libjpeg's plain decode of
// the same file, measured alternately in one run (medians):
//   (a) libjpeg plain full-size decode (the baseline)
//   (b) JpegCodec::Decode + RenderView, high quality, chrome, sharpness 12
//   (c) JpegCodec::Decode + RenderView, fast mode
//   (d) RenderView alone (quality switch or effect change), high quality
//   (e) RenderView alone, fast mode
//   (f) JpegCodec::Decode alone (so b - f is the render right after a decode)
// Targets: b <= 1.25 a, c <= 1.10 a, d <= 0.25 a.
//
// A view of view-width x view-height pixels stands for a scaled screen's
// view in its device pixels (1600 x 1200 for the 800 x 600 view at 200 %).
//
//   render_bench [width height rounds view-width view-height]   (default 6000 4000 7 800 600)

#include "BenchSupport.h"
#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "display/Render.h"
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

int main(int argc, char** argv)
{
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 7);
    const int viewWidth = argc > 5 ? std::max(16, std::atoi(argv[4])) : 800;
    const int viewHeight = argc > 5 ? std::max(16, std::atoi(argv[5])) : 600;

    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    if (!WriteTestPhoto(path, width, height, 90)) return 1;
    std::printf("photo: %d x %d, quality 90, %lld bytes; view %d x %d\n", width, height,
                static_cast<long long>(QFile(path).size()), viewWidth, viewHeight);
    const QByteArray native = QFile::encodeName(path);

    ViewerState state;
    DisplayState display;
    Dib view(viewWidth, viewHeight);
    state.ViewWidth = viewWidth;
    state.ViewHeight = viewHeight;
    state.DisplayedPhoto = "photo.jpg";
    state.GlobalSharpness = 12;
    state.GlobalEffect = 1;  // chrome
    std::vector<unsigned char> plainPixels;

    auto decode = [&] {
        if (!JpegCodec::Decode(path, state.SourceImage)) std::exit(1);
    };
    auto renderIn = [&](int quality) {
        state.QualityMode = quality;
        RenderView(state, display, view);
    };
    std::vector<double> a, b, c, d, e, f;
    // Warm-up, then alternate so that drift on the shared machine hits all alike.
    PlainLibjpegDecode(native.constData(), plainPixels);
    decode();
    renderIn(0);
    for (int i = 0; i < rounds; ++i) {
        a.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), plainPixels); }));
        b.push_back(TimeMs([&] { decode(); renderIn(0); }));
        c.push_back(TimeMs([&] { decode(); renderIn(1); }));
        d.push_back(TimeMs([&] { renderIn(0); }));
        e.push_back(TimeMs([&] { renderIn(1); }));
        f.push_back(TimeMs([&] { decode(); }));
    }
    const double base = Median(a);
    auto line = [&](const char* name, const std::vector<double>& t, const char* target) {
        std::printf("  %-46s %7.1f ms  ratio %5.3f  %s\n", name, Median(t), Median(t) / base, target);
    };
    std::printf("medians of %d rounds\n", rounds);
    line("(a) libjpeg plain decode", a, "");
    line("(b) decode + render high quality, chrome, sharp", b, "(target <= 1.25)");
    line("(c) decode + render fast", c, "(target <= 1.10)");
    line("(d) re-render high quality, chrome, sharp", d, "(target <= 0.25)");
    line("(e) re-render fast", e, "");
    line("(f) JpegCodec::Decode alone", f, "");
    return 0;
}
