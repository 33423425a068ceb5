#include "platform/forms/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint CentredOn(const QRect& anchor, const QSize& frame, const QRect& screen)
{
    int left = anchor.left() + anchor.width() / 2 - frame.width() / 2;
    int top = anchor.top() + anchor.height() / 2 - frame.height() / 2;
    left = std::max(std::min(left, screen.right() + 1 - frame.width()), screen.left());
    top = std::max(std::min(top, screen.bottom() + 1 - frame.height()), screen.top());
    return {left, top};
}

QWidget* DialogAnchor()
{
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainForm")) return w;
    return nullptr;
}

void CentreOnAnchor(QWidget* dialog)
{
    QWidget* anchor = DialogAnchor();
    if (anchor == dialog) anchor = nullptr;
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect anchorRect = anchor ? anchor->frameGeometry() : screenRect;
    dialog->move(CentredOn(anchorRect, dialog->frameGeometry().size(), screenRect));
}
