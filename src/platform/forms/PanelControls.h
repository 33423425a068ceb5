#pragma once
// The main window's controls as its panels make them: dark panels with
// white text, green caption bars, small buttons that never take the focus,
// and Dib images.

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRect>

class DibView;

namespace PanelControls {

inline const QColor WindowColour(40, 40, 40);
inline const QColor PanelColour(24, 24, 24);
inline const QColor CaptionColour(0, 112, 0);
inline const QColor Black(0, 0, 0);
// Disabled captions: dimmed, still legible, on each ground.
inline const QColor DisabledOnDark(120, 120, 120);
inline const QColor DisabledOnGreen(150, 180, 150);
inline const QColor DisabledButtonText(150, 150, 150);

// A panel filled with its colour; sizes and places itself later.
QWidget* Panel(QWidget* parent, const char* name, const QColor& colour);
// Gives an existing widget (a panel class) the look of Panel.
void StylePanel(QWidget* panel, const char* name, const QColor& colour);
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
              int pixelSize = 12, bool bold = false);
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds);
// An image of the bounds' size, grey until something is drawn in it.
DibView* Image(QWidget* parent, const char* name, const QRect& bounds);

// The layouts were drawn for narrower glyphs than the CJK fonts here have:
// a caption that would not fit its control gets a smaller pixel size, down
// to smallest. Labels and buttons; other widgets are left alone.
void FitCaption(QWidget* control, int largest, int smallest = 8);
// Whether the control's caption fits it at its present font.
bool CaptionFits(const QWidget* control);

}  // namespace PanelControls
