/*
 * Creates the main window's panels, labels, buttons and images with shared palette, font and
 * geometry settings, and shrinks captions to fit. Buttons are a subclass that draws its frame
 * through the style but places the caption itself by its ink bounds. FitCaption and CaptionFits
 * share the helpers that read a label's or button's text and the width left for it. Any other
 * widget has an empty caption, which always fits.
 */
#include "platform/forms/PanelControls.h"

#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"

#include <cmath>

#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace PanelControls {

void StylePanel(QWidget* panel, const char* name, const QColor& colour)
{
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledOnDark);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledButtonText);
    panel->setPalette(palette);
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* panel = new QWidget(parent);
    StylePanel(panel, name, colour);
    return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
              int pixelSize, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(UiFont(pixelSize, bold));
    label->setGeometry(bounds);
    return label;
}

namespace {

// The panels' buttons are lower than a button frame plus a line of text:
// the caption's ink, not its line box, is centred on the whole button. The
// CJK font's line box sits low, and centring it cut the glyphs' feet off.
class PanelButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The text is cleared so the style draws only the button face. The caption is then drawn
        // at the computed origin in the button-text colour of the enabled or disabled group.
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(CaptionOrigin(), text());
    }

private:
    // The baseline's start that centres the caption's outline, whichever
    // fonts its glyphs come from.
    QPointF CaptionOrigin() const
    {
        QPainterPath outline;
        outline.addText(0, 0, font(), text());
        const QRectF ink = outline.boundingRect();
        const qreal advance = fontMetrics().horizontalAdvance(text());
        // addText puts the baseline at y 0, so ink.top is negative. Example: height 20, ink top −9
        // and ink height 11 give round(4.5 + 9) = 14 for the baseline, and width 60 with advance
        // 30 gives x 15.
        return {std::round((width() - advance) / 2), std::round((height() - ink.height()) / 2 - ink.top())};
    }
};

QString CaptionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return {};
}

// Room for the caption: a label's contents, a button's face less a pixel each side.
int RoomFor(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->contentsRect().width();
    return control->width() - 2;
}

}  // namespace

void FitCaption(QWidget* control, int largest, int smallest)
{
    // Starting from the control's own font keeps its family and weight; only the pixel size
    // changes.
    QFont font = control->font();
    const QString text = CaptionOf(control);
    int size = largest;
    // Sizes are tried from largest down to smallest + 1. If none of them fits, the loop ends at
    // smallest, which is applied without a check. With 12 and 8 the tries are 12, 11, 10 and 9.
    for (; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= RoomFor(control)) break;
    }
    font.setPixelSize(size);
    control->setFont(font);
}

bool CaptionFits(const QWidget* control)
{
    return control->fontMetrics().horizontalAdvance(CaptionOf(control)) <= RoomFor(control);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* button = new PanelButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(UiFont(11));
    button->setGeometry(bounds);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

DibView* Image(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* image = new DibView(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(bounds);
    image->Picture().SetSize(bounds.width(), bounds.height());
    image->Picture().Fill(128, 128, 128);
    return image;
}

}  // namespace PanelControls
