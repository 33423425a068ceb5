/*
 * Builds the shared look of the small dialogs. Style sets the title, the window flags and a green
 * palette with white bold text, and Apply adds a fixed size. The control helpers wrap
 * PanelControls' label and button factories, adjusting fonts, focus and default behaviour for
 * dialogs, and create radio buttons whose palette keeps the mark dark on a white circle.
 * KetteiButton and CancelButton wire their buttons to accept and reject.
 */
#include "platform/forms/DialogLook.h"

#include "platform/forms/Fonts.h"
#include "platform/forms/PanelControls.h"

namespace DialogLook {

void Style(QDialog* dialog, const QString& caption, int fontPixelSize)
{
    dialog->setWindowTitle(caption);
    // Setting flags replaces the whole set, so with no minimise or maximise hints the title bar
    // keeps only its close button.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setAutoFillBackground(true);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    palette.setColor(QPalette::WindowText, Qt::white);
    // This comes after the line above, which colours text white in every group, so only disabled
    // text takes the PanelControls colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, PanelControls::DisabledOnGreen);
    dialog->setPalette(palette);
    dialog->setFont(UiFont(fontPixelSize, true));
}

void Apply(QDialog* dialog, const QString& caption, int width, int height)
{
    Style(dialog, caption, 12);
    dialog->setFixedSize(width, height);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
              int pixelSize)
{
    return PanelControls::Label(parent, name, text, bounds, pixelSize, true);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    // A dialog's buttons take the keyboard, unlike the main window's.
    QPushButton* button = PanelControls::Button(parent, name, text, bounds);
    button->setFont(UiFont(12));
    // The widest captions were drawn for narrower glyphs than the CJK font's.
    PanelControls::FitCaption(button, 12, 10);
    button->setFocusPolicy(Qt::StrongFocus);
    // With auto-default off, a focused button is not made the default, so Enter presses only a
    // button set default by setDefault, as KetteiButton's is.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    radio->setFont(UiFont(12, true));
    // The caption takes the window text; the circle and its mark the base
    // and text colours, which a style sheet colour would turn white too.
    QPalette palette = radio->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, PanelControls::DisabledOnGreen);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    radio->setPalette(palette);
    radio->setGeometry(bounds);
    return radio;
}

QPushButton* KetteiButton(QDialog* dialog, const QRect& bounds)
{
    QPushButton* button = Button(dialog, "KetteiBtn", QStringLiteral("決定"), bounds);
    // Enter anywhere in the dialog presses this button, which accepts the dialog.
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

QPushButton* CancelButton(QDialog* dialog, const QRect& bounds)
{
    QPushButton* button = Button(dialog, "CancelBtn", QStringLiteral("キャンセル"), bounds);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

}  // namespace DialogLook
