/*
 * Centres dialogs on the active or main window within that window's screen and gives unparented
 * dialogs a transient parent as they are shown. It also follows a window's screen and DPI changes.
 * DialogAnchor is the single choice of window for both centring and parenting. Pointer moves
 * depend on the platform name, and the client-area size comes from the screen's available area.
 */
#include "platform/forms/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QPoint CentredOn(const QRect& anchor, const QSize& frame, const QRect& screen)
{
    int left = anchor.left() + anchor.width() / 2 - frame.width() / 2;
    int top = anchor.top() + anchor.height() / 2 - frame.height() / 2;
    // Each coordinate is clamped to the right or bottom edge first and to the left or top edge
    // last, so a frame larger than the screen is pinned to its top-left. Example: anchor (100,100)
    // 800×600 with frame 400×300 gives (300,250). A 1200-wide frame on a screen from 0 to 1023
    // gives min(−100, −176) = −176, then 0.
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
    // A dialog that is itself the active window cannot centre on itself, so it centres on the
    // primary screen's available area instead.
    if (anchor == dialog) anchor = nullptr;
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect anchorRect = anchor ? anchor->frameGeometry() : screenRect;
    dialog->move(CentredOn(anchorRect, dialog->frameGeometry().size(), screenRect));
}

namespace {

// Sets the parent as a dialog is shown: the show event comes before the
// window is mapped, when the compositor still takes the parent into account.
class DialogParents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (!widget->isWindow() || (type != Qt::Dialog && type != Qt::Sheet)) return false;
        QWindow* window = widget->windowHandle();
        // A dialog that already has a transient parent keeps it, and returning false lets every
        // show event go on normally.
        if (!window || window->transientParent()) return false;
        QWidget* anchor = DialogAnchor();
        if (anchor && anchor != widget && anchor->windowHandle())
            window->setTransientParent(anchor->windowHandle());
        return false;
    }
};

}  // namespace

void InstallDialogParents()
{
    static DialogParents* filter = nullptr;
    // The static pointer makes repeated calls install the filter only once; the filter is parented
    // to the application.
    if (filter || !qApp) return;
    filter = new DialogParents(qApp);
    qApp->installEventFilter(filter);
}

bool PointerMovable() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void MovePointer(const QPoint& global)
{
    if (PointerMovable()) QCursor::setPos(global);
}

QSize ClientRoom(const QMainWindow& window)
{
    // The frame is known once the window system has decorated the window.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    return window.screen()->availableGeometry().size() - frame - QSize(0, window.menuBar()->sizeHint().height());
}

namespace {

// Follows the window's screen, and that screen's DPI, hooked anew on each screen.
class ScreenWatch : public QObject {
public:
    ScreenWatch(QWidget& window, std::function<void()> changed)
        : QObject(&window), window_(window), changed_(std::move(changed))
    {
        // The window's handle must exist when the watch is built, or the screen-change connection
        // is not made.
        connect(window.windowHandle(), &QWindow::screenChanged, this, [this] { Follow(); });
        Follow();
    }

private:
    void Follow()
    {
        // Dropping the previous screen's DPI connection keeps only the current screen hooked, so
        // changed runs once per change.
        disconnect(dpi_);
        dpi_ = connect(window_.screen(), &QScreen::logicalDotsPerInchChanged, this, [this] { Follow(); });
        changed_();
    }

    QWidget& window_;
    std::function<void()> changed_;
    QMetaObject::Connection dpi_;
};

}  // namespace

void FollowScreenChanges(QWidget& window, std::function<void()> changed)
{
    new ScreenWatch(window, std::move(changed));
}
