/*
 * Runs the full-screen view of the current photo as a modal window with its own nested event loop.
 * Open saves the shared view size, replaces it with the screen's size, shows the window and blocks
 * in loop_ until Close restores the saved size and quits the loop. FirstPaint runs once the loop
 * has started: it redraws the photo at screen size or, when asked, starts a slideshow. Keys, an
 * application-wide wheel filter and the photo view's mouse signals drive it, and each handler acts
 * only while commands are enabled. The pointer is parked, hidden, at the bottom-right corner, and
 * shows at the centre only while a step or some zoom keys run.
 */
#include "slideshow/forms/FullGamen.h"

#include "app/PendingStep.h"
#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/Render.h"
#include "display/ZoomCommands.h"
#include "display/forms/PhotoView.h"
#include "layout/WindowLayout.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/TableKey.h"
#include "platform/forms/WindowPlacement.h"
#include "slideshow/SlideshowRun.h"
#include "thumbnails/Strip.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

TFullGamenForm::TFullGamenForm(ViewerState& state, DisplayState& display, FullScreenHost& host)
    : QWidget(nullptr), s_(state), display_(display), host_(host)
{
    setObjectName(QStringLiteral("FullGamenForm"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    setAutoFillBackground(true);
    FullImg = new TPhotoView(state, display, this);
    FullImg->setObjectName(QStringLiteral("FullImg"));
    FullImg->setContextMenuPolicy(Qt::NoContextMenu);
    connect(FullImg, &TPhotoView::doubleClicked, this, &TFullGamenForm::DoubleClicked);
    connect(FullImg, &DibView::mousePressed, this, &TFullGamenForm::Pressed);
    connect(FullImg, &DibView::mouseMoved, this, &TFullGamenForm::PointerMoved);
    connect(FullImg, &TPhotoView::histogramChanged, this, [this] { host_.ShowHistogramChart(); });
}

void TFullGamenForm::Open()
{
    QScreen* screen = host_.Window().screen();
    screen_ = screen->geometry();
    s_.FullScreenActive = true;
    s_.FolderWatchActive = false;
    // The window's view size and pixel ratio are kept so that Close can restore them after
    // SetViewSize replaces them with the screen's.
    savedViewWidth_ = s_.ViewWidth;
    savedViewHeight_ = s_.ViewHeight;
    savedRatio_ = s_.ViewPixelRatio;
    s_.SetViewSize(screen_.size(), screen->devicePixelRatio());
    setGeometry(screen_);
    FullImg->setGeometry(0, 0, screen_.width(), screen_.height());
    FullImg->SizePicture();
    FullImg->Picture().Fill(0, 0, 0);
    ParkPointer();
    paintState_ = 0;
    // An application-wide hook: the wheel reaches the window whichever of
    // its widgets is under the pointer. A running slideshow's input filter
    // comes later and so sees the wheel first, and drops it.
    qApp->installEventFilter(this);
    showFullScreen();
    // The zero-delay timer fires inside loop_ once the window is shown, because exec below does
    // not return until Close quits it.
    QTimer::singleShot(0, this, &TFullGamenForm::FirstPaint);
    loop_.exec();
    qApp->removeEventFilter(this);
}

void TFullGamenForm::FirstPaint()
{
    paintState_ = 1;
    FullImg->repaint();
    // Without a slideshow request, the photo on view is rendered again for the screen-sized view,
    // with any zoom first rescaled from the window's width to the screen's width.
    if (!s_.FullScreenSlideshow && s_.PhotoDisplayed()) {
        if (s_.ZoomActive) CarryZoom(savedViewWidth_, s_.ViewWidth);
        host_.RedrawPhoto();
    }
    paintState_ = 2;
    ParkPointer();  // the render gave the view its cursor back: the pointer stays hidden
    // The request flag is cleared before the run, so a later Open without a new request shows the
    // photo instead.
    if (s_.FullScreenSlideshow) {
        s_.FullScreenSlideshow = false;
        host_.RunSlideshow();  // the view stays open afterwards
    }
}

void TFullGamenForm::Close()
{
    // While a slideshow runs the view refuses to close, and closing_ turns any repeated call into
    // a no-op.
    if (closing_ || s_.SlideshowRunning) return;
    closing_ = true;
    qApp->removeEventFilter(this);
    ParkPointer();
    // The screen width is read before the saved width overwrites it, so CarryZoom can scale the
    // zoom from the screen back to the window.
    const int screenWidth = s_.ViewWidth;
    s_.ViewWidth = savedViewWidth_;
    s_.ViewHeight = savedViewHeight_;
    s_.ViewPixelRatio = savedRatio_;
    s_.FullScreenActive = false;
    s_.FolderWatchActive = true;
    hide();
    if (s_.PhotoDisplayed()) {
        if (s_.ZoomActive) CarryZoom(screenWidth, s_.ViewWidth);
        host_.RedrawPhoto();
    }
    // The pointer goes to the centre of the main window, and unsetCursor drops the blank cursor
    // that ParkPointer set.
    MovePointer(host_.Window().frameGeometry().center());
    unsetCursor();
    loop_.quit();
}

void TFullGamenForm::CarryZoom(int oldWidth, int newWidth)
{
    WindowLayout::ZoomCarry carry;
    // Scale and percent change only when the layout helper reports a carried zoom; otherwise the
    // zoom stays as it was.
    if (WindowLayout::CarryZoom(s_.ImageWidth, s_.ImageHeight, s_.ZoomScale, oldWidth, newWidth, s_.ZoomPixelLimit,
                                carry)) {
        s_.ZoomScale = carry.scale;
        s_.ZoomPercent = carry.percent;
    }
}

void TFullGamenForm::ParkPointer()
{
    MovePointer(screen_.bottomRight());
    setCursor(Qt::BlankCursor);
    FullImg->SetPointerHidden(true);
}

void TFullGamenForm::PointerToCentre()
{
    MovePointer(screen_.center());
    FullImg->SetPointerHidden(false);
}

void TFullGamenForm::PointerMoved(QMouseEvent* event)
{
    if (!s_.CommandsEnabled) return;
    const QPoint at = event->globalPosition().toPoint();
    // The view hides the pointer only while it sits exactly on the parking point that ParkPointer
    // uses, so any move away from the corner shows it.
    FullImg->SetPointerHidden(at == screen_.bottomRight());
}

void TFullGamenForm::Pressed(QMouseEvent* event)
{
    if (!s_.CommandsEnabled) return;
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) Close();
}

void TFullGamenForm::DoubleClicked(QPoint at)
{
    if (!s_.CommandsEnabled) return;
    // With any panorama mode other than 0, a double click closes the view instead of zooming.
    if (s_.PanoramaMode != 0) return Close();
    host_.Apply(DoubleClickZoom(s_, display_, FullImg->Zoom(), at.x(), at.y()));
}

bool TFullGamenForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel events aimed at a widget inside this window are taken, and returning true keeps
    // them from that widget; all other events pass on untouched.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return false;
    Wheel(static_cast<QWheelEvent*>(event));
    return true;
}

void TFullGamenForm::Wheel(QWheelEvent* event)
{
    event->accept();
    // A wheel turned down, or with no vertical motion (y ≤ 0), steps to the next photo, and a
    // wheel turned up steps to the previous one.
    if (s_.CommandsEnabled) PhotoStep(event->angleDelta().y() <= 0, false);
    DiscardPendingInput();
}

void TFullGamenForm::PhotoStep(bool next, bool shift)
{
    // X always moves forward in the list, whatever way the strip runs.
    const int direction = s_.StripDirection;
    s_.StripDirection = 1;
    const Strip::Step step = PhotoStepPast(s_, host_.PendingPhoto(), next, shift);
    s_.StripDirection = direction;
    // When the step neither moved nor opened a photo, the pointer stays parked.
    if (!step.moved && !step.open) return;
    PointerToCentre();
    {
        // The busy cursor is scoped to this block, so ParkPointer's blank cursor is set only after
        // it ends.
        BusyCursor busy;
        if (step.moved) host_.DrawStrip(next ? 1 : -1);
        if (step.open) host_.OpenPhoto(s_.CurrentPhoto);
    }
    ParkPointer();
}

void TFullGamenForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // The key is still accepted while commands are off, so it goes no further.
    if (!s_.CommandsEnabled) return DiscardPendingInput();
    const int key = TableKey(event);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const Invocation how{CommandOrigin::Key, shift, false};
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F11:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return Close();
    case Qt::Key_X: PhotoStep(true, shift); break;
    case Qt::Key_Z: PhotoStep(false, shift); break;
    case Qt::Key_F7: host_.Run(CommandId::CommentPositionStep, how); break;
    case Qt::Key_F8: host_.Run(CommandId::CommentToggle, how); break;
    case Qt::Key_F9: host_.SlideshowCommand(); break;
    case Qt::Key_M:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_V:
    case Qt::Key_B:
    case Qt::Key_N:
    case Qt::Key_F12: {
        PointerToCentre();
        {
            BusyCursor busy;
            // F12 turns quality mode 1 into 0 and any other mode into 1. For N without an active
            // zoom, this break leaves the whole switch, which skips ParkPointer and leaves the
            // pointer visible at the centre.
            if (key == Qt::Key_F12) host_.Apply(SetQualityMode(s_, s_.QualityMode == 1 ? 0 : 1));
            else if (key == Qt::Key_N && !s_.ZoomActive) break;
            else host_.KeyDown(key, event->modifiers());
        }
        // After V and B the pointer stays centred and visible.
        if (key != Qt::Key_V && key != Qt::Key_B) ParkPointer();
        break;
    }
    default: break;
    }
    DiscardPendingInput();
}
