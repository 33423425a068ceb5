#pragma once
// Placing dialogs: centred on a window, then kept on its screen, and over
// it where the compositor places windows itself (Wayland). Moving the pointer
// where the window system allows it.

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// Top-left of a frame of the given size centred on the anchor rectangle,
// moved left/up so it stays inside the screen and never above or left of it.
QPoint CentredOn(const QRect& anchor, const QSize& frame, const QRect& screen);
// The window a dialog centres on: the active window, else the main window.
QWidget* DialogAnchor();
void CentreOnAnchor(QWidget* dialog);

// Every dialog and message shown without a parent gets the window it centres
// on as its transient parent, so a compositor that places windows itself
// opens it over that window. Installed once for the application.
void InstallDialogParents();

class QMainWindow;

// What the screen leaves for a main window's client area: its available
// area less the window's frame and menu bar.
QSize ClientRoom(const QMainWindow& window);

// Calls changed() now and whenever the window moves to another screen or
// its screen's scale is set anew (which comes as a new DPI). The watch
// lives as long as the window.
void FollowScreenChanges(QWidget& window, std::function<void()> changed);

// Wayland lets no program move the pointer: there it stays where it is.
bool PointerMovable();
void MovePointer(const QPoint& global);
