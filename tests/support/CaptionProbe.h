#pragma once
// Whether a window's captions are seen whole: each label's and push button's
// text fits its width, and its drawn ink is not cut off at the top or bottom.

#include "platform/forms/PanelControls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <string>
#include <vector>

namespace CaptionProbe {

inline int Distance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// The extent of the pixels in `area` at least a third of the way from the
// ground colour to the text's (thin strokes are anti-aliased grey).
inline QSize InkExtent(const QImage& image, const QColor& text, const QColor& ground, const QRect& area)
{
    QRect ink;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (Distance(pixel, ground) * 3 > Distance(text.rgb(), ground)) ink |= QRect(x, y, 1, 1);
        }
    return ink.size();
}

// The caption's ink drawn with nothing to cut it off, in the control's font.
inline QSize WholeInk(const QWidget* control, const QString& text, const QColor& ink, const QColor& ground)
{
    const QSize room(control->fontMetrics().horizontalAdvance(text) + 40, control->fontMetrics().height() + 40);
    QImage image(room, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(control->font());
    painter.setPen(ink);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    return InkExtent(image, ink, ground, image.rect());
}

// Why the control's caption is not seen whole; empty when it is.
inline std::string Problem(QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(control);
    const QString text = label ? label->text() : qobject_cast<QAbstractButton*>(control)->text();
    const std::string what = control->objectName().toStdString() + " \"" + text.toStdString() + "\"";
    if (!PanelControls::CaptionFits(control)) return what + " is wider than its control";
    // A label's box may reach past its panel where it holds no text; a button's face may not.
    QWidget* parent = control->parentWidget();
    if (!label && parent && !parent->rect().contains(control->geometry())) return what + " reaches past its parent";
    const QPalette::ColorRole ink = label ? QPalette::WindowText : QPalette::ButtonText;
    const QPalette::ColorRole ground = label ? QPalette::Window : QPalette::Button;
    // A button's frame is dark like its text: only its face inside the
    // frame counts, below and above the caption.
    const QColor inkColour = control->palette().color(ink), groundColour = control->palette().color(ground);
    const int advance = control->fontMetrics().horizontalAdvance(text);
    const QRect face = label ? control->rect()
                             : QRect((control->width() - advance) / 2, 1, advance, control->height() - 2);
    const QSize drawn = InkExtent(control->grab().toImage(), inkColour, groundColour, face);
    const QSize whole = WholeInk(control, text, inkColour, groundColour);
    // The width is judged above; here the height. A label may lose the
    // faint tip of a bracket to the panel below it.
    if (drawn.height() < whole.height() - (label ? 1 : 0))
        return what + " is drawn cut off: " + std::to_string(drawn.height()) + " of " +
               std::to_string(whole.height()) + " pixels high";
    return {};
}

// Every visible, non-empty label and push button of the window that is not
// seen whole. Wrapped labels and controls a panel hides wholly are left out.
inline std::vector<std::string> CutCaptions(QWidget* window)
{
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QPushButton*>(w);
        if (!label && !button) continue;
        const QString text = label ? label->text() : button->text();
        if (text.trimmed().isEmpty() || !w->isVisibleTo(window) || (label && label->wordWrap())) continue;
        if (label && label->textFormat() == Qt::RichText) continue;
        if (w->parentWidget() && !w->parentWidget()->rect().intersects(w->geometry())) continue;
        if (std::string problem = Problem(w); !problem.empty()) cut.push_back(problem);
    }
    return cut;
}

}  // namespace CaptionProbe
