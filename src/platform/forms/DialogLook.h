#pragma once
// The look the program's small dialogs share: green background, white bold
// text, fixed size, centred on the window they belong to.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace DialogLook {

// Green background, white bold UI font of the given size, title and close box only.
void Style(QDialog* dialog, const QString& caption, int fontPixelSize);
// Style with the 12-pixel font, fixed at width x height.
void Apply(QDialog* dialog, const QString& caption, int width, int height);
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
              int pixelSize = 12);
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds);
// A radio button with white bold text on the green ground whose check
// mark stays dark on its white circle.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& text, const QRect& bounds);
// The default "決定" (accept) and "キャンセル" (reject) buttons.
QPushButton* KetteiButton(QDialog* dialog, const QRect& bounds);
QPushButton* CancelButton(QDialog* dialog, const QRect& bounds);

}  // namespace DialogLook
