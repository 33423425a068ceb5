// The thumbnail strip on a screen scaled to 200 %: its eight 80 x 60 cells
// are 160 x 120 dots there. Two ways to fill them, each timed as a whole
// strip, first with an empty cache (every photo decoded) and then from the
// cache, and set against libjpeg's plain decode of one photo in the same run:
//  smooth  the cache's 80 x 60 picture (decoded at the scale it needs),
//          blended up to the dots as it is painted;
//  second  a second, 160 x 120 picture kept beside it: each photo decoded
//          at the scale the larger picture needs, both fitted and written,
//          and painted dot for dot.
//
//   strip_scale_bench [width height rounds]   (default 6000 4000 5)

#include "BenchSupport.h"
#include "display/Fit.h"
#include "display/Resample.h"
#include "platform/forms/DibView.h"
#include "thumbnails/ThumbnailDecode.h"
#include "thumbnails/ThumbnailRender.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>


#include <cstdio>
#include <vector>

namespace {

constexpr int Cells = 8;
constexpr double Ratio = 2.0;

struct Strip {
    std::vector<QString> photos, small, large;  // the photos and their two cache files
};

// A cell as the window paints it on the scaled screen.
void Paint(const Dib& picture, double pictureRatio, bool smooth)
{
    QImage dots(160, 120, QImage::Format_RGB32);
    dots.setDevicePixelRatio(Ratio);
    QPainter painter(&dots);
    PaintPicture(painter, picture, pictureRatio, smooth);
}

bool Save(const Dib& picture, const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(picture.ToBmpData()) > 0;
}

Dib Load(const QString& path)
{
    QFile file(path);
    Dib picture;
    if (file.open(QIODevice::ReadOnly)) picture.LoadBmpData(file.readAll());
    return picture;
}

Dib Fitted80(const Dib& photo)
{
    Dib thumb(80, 60);
    thumb.Fill(0, 0, 0);
    RenderFittedThumbnail(photo, 0, nullptr, thumb);
    return thumb;
}

// The larger picture by the view's own fit (the thumbnail's is made for 80 x 60 only).
Dib Fitted160(const Dib& photo)
{
    Dib thumb(160, 120);
    RenderFitted(photo, 0, ComputeFit(photo.Width(), photo.Height(), 160, 120, false), false, nullptr, thumb);
    return thumb;
}

void FillSmooth(const Strip& strip, bool cached)
{
    Dib photo;
    for (int i = 0; i < Cells; ++i) {
        Dib thumb;
        if (cached) {
            thumb = Load(strip.small[size_t(i)]);
        } else {
            int scale = 1;
            DecodeJpegForThumbnail(strip.photos[size_t(i)], 320, 240, photo, scale);
            thumb = Fitted80(photo);
            Save(thumb, strip.small[size_t(i)]);
        }
        Paint(thumb, 1.0, true);
    }
}

void FillSecond(const Strip& strip, bool cached)
{
    Dib photo;
    for (int i = 0; i < Cells; ++i) {
        Dib large;
        if (cached) {
            large = Load(strip.large[size_t(i)]);
        } else {
            int scale = 1;
            DecodeJpegForThumbnail(strip.photos[size_t(i)], 640, 480, photo, scale);
            Save(Fitted80(photo), strip.small[size_t(i)]);  // the cache's own picture stays
            large = Fitted160(photo);
            Save(large, strip.large[size_t(i)]);
        }
        Paint(large, Ratio, false);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // the painter's fonts and image formats
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 5);
    QTemporaryDir dir;
    Strip strip;
    const QString first = dir.filePath("p1.jpg");
    if (!WriteTestPhoto(first, width, height)) return 1;
    for (int i = 1; i <= Cells; ++i) {
        const QString photo = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        if (i > 1) QFile::copy(first, photo);
        strip.photos.push_back(photo);
        strip.small.push_back(photo + ".80.bmp");
        strip.large.push_back(photo + ".160.bmp");
    }
    const QByteArray native = QFile::encodeName(first);
    std::vector<unsigned char> pixels;
    std::vector<double> plain, smoothCold, secondCold, smoothWarm, secondWarm;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), pixels); }));
        smoothCold.push_back(TimeMs([&] { FillSmooth(strip, false); }));
        secondCold.push_back(TimeMs([&] { FillSecond(strip, false); }));
        smoothWarm.push_back(TimeMs([&] { FillSmooth(strip, true); }));
        secondWarm.push_back(TimeMs([&] { FillSecond(strip, true); }));
    }
    const double base = Median(plain);
    std::printf("strip of %d photos of %d x %d at 200 %% (medians of %d rounds)\n", Cells, width, height, rounds);
    std::printf("  libjpeg plain decode of one photo:          %8.2f ms\n", base);
    auto line = [base](const char* what, const std::vector<double>& t) {
        std::printf("  %-44s %8.2f ms   ratio to one plain decode %6.3f\n", what, Median(t), Median(t) / base);
    };
    line("empty cache, smooth 80 x 60:", smoothCold);
    line("empty cache, second 160 x 120 picture:", secondCold);
    line("from the cache, smooth 80 x 60:", smoothWarm);
    line("from the cache, second 160 x 120 picture:", secondWarm);
    std::printf("  second / smooth: empty cache %.3f, from the cache %.3f\n", Median(secondCold) / Median(smoothCold),
                Median(secondWarm) / Median(smoothWarm));
    return 0;
}
