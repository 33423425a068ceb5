#include "platform/forms/DibView.h"

#include <QPainter>

#include <cmath>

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

void PaintPicture(QPainter& painter, const Dib& picture, double ratio, bool smooth)
{
    QImage image = DibAsImage(picture);
    image.setDevicePixelRatio(ratio);
    // Only where the screen enlarges the picture: dot for dot stays exact.
    const double screen = painter.device()->devicePixelRatioF();
    if (smooth && screen != ratio) {
        const QSize dots(int(std::lround(picture.Width() * screen / ratio)),
                         int(std::lround(picture.Height() * screen / ratio)));
        image = image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(screen);
    }
    painter.drawImage(0, 0, image);
}

void DibView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.IsEmpty()) return painter.fillRect(rect(), QColor(128, 128, 128));
    PaintPicture(painter, picture_, pictureRatio_, smooth_);
}
