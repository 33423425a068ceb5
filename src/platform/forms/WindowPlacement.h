#pragma once
// Placing dialogs: centred on a window, then kept on its screen.

#include <QPoint>
#include <QRect>

class QWidget;

// Top-left of a frame of the given size centred on the anchor rectangle,
// moved left/up so it stays inside the screen and never above or left of it.
QPoint CentredOn(const QRect& anchor, const QSize& frame, const QRect& screen);
// The window a dialog centres on: the active window, else the main window.
QWidget* DialogAnchor();
void CentreOnAnchor(QWidget* dialog);
