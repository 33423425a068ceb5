/*
 * Builds the shared line layout. It always creates maxLines labels, but fills and shows only the
 * first lineCount_ of them. The client is widened past 400 pixels when a line needs it. Subclasses
 * then add buttons with AddButton and fix the size with SetClientHeight.
 */
#include "app/forms/LineDialog.h"

#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/WindowPlacement.h"

#include <QFontMetrics>
#include <algorithm>

LineDialog::LineDialog(const QString& caption, int maxLines, const QStringList& lines)
    : lineCount_(std::clamp<int>(lines.size(), 1, maxLines))
{
    DialogLook::Style(this, caption, 16);

    const QFontMetrics metrics(font());
    int widest = 0;
    for (int k = 1; k <= maxLines; ++k) {
        auto* label = new QLabel(k <= lineCount_ ? lines.value(k - 1) : QString(), this);
        label->setObjectName(QStringLiteral("M%1Lbl").arg(k));
        label->move(LineLeft, LineTop + LineStep * (k - 1));
        label->adjustSize();
        label->setVisible(k <= lineCount_);
        // Widths are measured in the dialog's own font. Hidden labels have empty text and add
        // nothing.
        widest = std::max(widest, metrics.horizontalAdvance(label->text()));
        labels_.push_back(label);
    }
    // For example, a 450-pixel line gives 450 + 2*12 = 474. WidthExtra() is then 74, and every
    // button moves right by that much.
    clientWidth_ = std::max(DesignWidth, widest + 2 * LineLeft);
}

QPushButton* LineDialog::AddButton(const QString& caption, int result, int left, int top)
{
    auto* button = new QPushButton(caption, this);
    button->setFont(UiFont(12));
    button->setGeometry(left + WidthExtra(), top, ButtonWidth, ButtonHeight);
    // Each button closes the dialog with its own result through done, which a subclass may remap.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void LineDialog::SetClientHeight(int height)
{
    setFixedSize(clientWidth_, height);
}

void LineDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnAnchor(this);
}
