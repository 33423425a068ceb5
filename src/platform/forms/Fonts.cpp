/*
 * Builds the two UI fonts from fixed family names, with a style hint as the fallback, and draws a
 * single clipped line of text in a tight box.
 */
#include "platform/forms/Fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QFont MakeFont(const char* family, QFont::StyleHint hint, int pixelSize, bool bold)
{
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleHint(hint);
    return font;
}

}  // namespace

QFont UiFont(int pixelSize, bool bold)
{
    return MakeFont("Noto Sans CJK JP", QFont::SansSerif, pixelSize, bold);
}

QFont UiMonoFont(int pixelSize, bool bold)
{
    return MakeFont("Noto Sans Mono CJK JP", QFont::Monospace, pixelSize, bold);
}

void DrawBoxedLine(QPainter& painter, const QRect& box, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    const int below = std::max(2, metrics.underlinePos() + 1);  // an underscore's depth under the baseline
    const int centred = box.top() + (box.height() + metrics.capHeight()) / 2;
    // Example: box top 0, height 14, cap height 10 and underline position 2 give centred 12, but
    // the limit is 13 − 3 + 1 = 11, so the baseline is raised to 11.
    const int baseline = std::min(centred, box.bottom() - below + 1);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(QPoint(box.left(), baseline), text);
    painter.restore();
}
