#include "platform/forms/DibView.h"

#include <QPainter>

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

QImage DibAsImage(Dib& dib)
{
    if (dib.IsEmpty()) return {};
    return QImage(dib.Bits(), dib.Width(), dib.Height(), dib.Stride(), QImage::Format_BGR888);
}

QImage DibAsImage(const Dib& dib)
{
    if (dib.IsEmpty()) return {};
    return QImage(dib.Bits(), dib.Width(), dib.Height(), dib.Stride(), QImage::Format_BGR888);
}

DibView::DibView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// Dib rows are B,G,R; the screen's RGB32 is B,G,R,255: a fourth byte per pixel.
void BgrToRgb32(const uint8_t* in, uint32_t* out, int n)
{
    for (int x = 0; x < n; ++x, in += 3) out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
}

#if defined(__x86_64__)
__attribute__((target("ssse3"))) void BgrToRgb32Ssse3(const uint8_t* in, uint32_t* out, int n)
{
    // Sixteen pixels a round from four loads that stay inside their 48 bytes.
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i spreadHigh = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    int x = 0;
    for (; x + 16 <= n; x += 16, in += 48) {
        auto* to = reinterpret_cast<__m128i*>(out + x);
        const auto load = [in](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at)); };
        _mm_storeu_si128(to, _mm_or_si128(_mm_shuffle_epi8(load(0), spread), opaque));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_shuffle_epi8(load(12), spread), opaque));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_shuffle_epi8(load(24), spread), opaque));
        _mm_storeu_si128(to + 3, _mm_or_si128(_mm_shuffle_epi8(load(32), spreadHigh), opaque));
    }
    BgrToRgb32(in, out + x, n - x);
}
#endif

void ConvertRows(const Dib& picture, QImage& out)
{
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    const auto convert = ssse3 ? BgrToRgb32Ssse3 : BgrToRgb32;
#else
    const auto convert = BgrToRgb32;
#endif
    for (int y = 0; y < picture.Height(); ++y)
        convert(picture.Row(y), reinterpret_cast<uint32_t*>(out.scanLine(y)), picture.Width());
}

// Qt draws a BGR888 image pixel by pixel through a generic path (6 ms for the
// 1600 x 1200 view of a screen at 200 %, 0.3 ms for its histogram): every
// picture is turned into the screen's own format first and then copied; a
// large one (the view, full screen) in one buffer kept for the next paint.
QImage ScreenImage(const Dib& picture, double ratio)
{
    static QImage work;
    QImage fresh;
    // Written in place: the copy returned by the last paint is gone by now.
    QImage& image = int64_t(picture.Width()) * picture.Height() >= 256 * 256 ? work : fresh;
    if (image.width() != picture.Width() || image.height() != picture.Height())
        image = QImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    ConvertRows(picture, image);
    return image;
}

// A small picture (a thumbnail) blended up to `dots`. Qt's smooth scaling
// takes a BGR888 image through a generic path at four times the cost of
// RGB32 (0.27 against 0.07 ms for a strip cell at 200 %, sixteen paints a
// step): the rows are turned into RGB32 first.
QImage Blended(const Dib& picture, QSize dots)
{
    QImage rgb32(picture.Width(), picture.Height(), QImage::Format_RGB32);
    ConvertRows(picture, rgb32);
    return rgb32.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void PaintPicture(QPainter& painter, const Dib& picture, double ratio, bool smooth)
{
    if (picture.IsEmpty()) return;
    // Only where the screen enlarges the picture: dot for dot stays exact.
    const double screen = painter.device()->devicePixelRatioF();
    if (smooth && screen != ratio) {
        const QSize dots(int(std::lround(picture.Width() * screen / ratio)),
                         int(std::lround(picture.Height() * screen / ratio)));
        QImage blended = Blended(picture, dots);
        blended.setDevicePixelRatio(screen);
        return painter.drawImage(0, 0, blended);
    }
    painter.drawImage(0, 0, ScreenImage(picture, ratio));
}

void DibView::SetOverlay(Dib picture, QPoint at, double ratio)
{
    overlay_ = std::move(picture);
    overlayAt_ = at;
    overlayRatio_ = ratio > 0 ? ratio : 1.0;
    update();
}

void DibView::ClearOverlay()
{
    if (overlay_.IsEmpty()) return;
    overlay_.Clear();
    update();
}

void DibView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.IsEmpty()) return painter.fillRect(rect(), QColor(128, 128, 128));
    PaintPicture(painter, picture_, pictureRatio_, smooth_);
    if (overlay_.IsEmpty()) return;
    painter.translate(overlayAt_);
    PaintPicture(painter, overlay_, overlayRatio_, false);
}
