#include "platform/forms/DibView.h"

#include <QPainter>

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

void DibView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QImage image = DibAsImage(std::as_const(picture_));
    if (image.isNull()) return painter.fillRect(rect(), QColor(128, 128, 128));
    image.setDevicePixelRatio(pictureRatio_);
    painter.drawImage(0, 0, image);
}
