#include "slideshow/forms/FullGamen.h"

#include "app/forms/CommentFlow.h"
#include "app/forms/Main.h"
#include "display/Render.h"
#include "display/ZoomCommands.h"
#include "display/forms/PhotoView.h"
#include "layout/WindowLayout.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/InputDiscard.h"
#include "slideshow/SlideshowRun.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

TFullGamenForm::TFullGamenForm(TMainForm& main) : QWidget(nullptr), main_(main)
{
    setObjectName(QStringLiteral("FullGamenForm"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(palette);
    setAutoFillBackground(true);
    FullImg = new TPhotoView(main.State, main.Display, this);
    FullImg->setObjectName(QStringLiteral("FullImg"));
    FullImg->setContextMenuPolicy(Qt::NoContextMenu);
    connect(FullImg, &TPhotoView::doubleClicked, this, &TFullGamenForm::DoubleClicked);
    connect(FullImg, &DibView::mousePressed, this, &TFullGamenForm::Pressed);
    connect(FullImg, &DibView::mouseMoved, this, &TFullGamenForm::PointerMoved);
    connect(FullImg, &TPhotoView::histogramChanged, &main, [&main] { main.ShowHistogramChart(); });
}

void TFullGamenForm::Open()
{
    ViewerState& s = main_.State;
    screen_ = main_.screen()->geometry();
    s.FullScreenActive = true;
    s.FolderWatchActive = false;
    savedViewWidth_ = s.ViewWidth;
    savedViewHeight_ = s.ViewHeight;
    s.ViewWidth = screen_.width();
    s.ViewHeight = screen_.height();
    setGeometry(screen_);
    FullImg->setGeometry(0, 0, screen_.width(), screen_.height());
    FullImg->Picture().SetSize(screen_.width(), screen_.height());
    FullImg->Picture().Fill(0, 0, 0);
    ParkPointer();
    paintState_ = 0;
    // An application-wide hook: the wheel reaches the window whichever of
    // its widgets is under the pointer. A running slideshow's input filter
    // comes later and so sees the wheel first, and drops it.
    qApp->installEventFilter(this);
    showFullScreen();
    QTimer::singleShot(0, this, &TFullGamenForm::FirstPaint);
    loop_.exec();
    qApp->removeEventFilter(this);
}

void TFullGamenForm::FirstPaint()
{
    ViewerState& s = main_.State;
    paintState_ = 1;
    FullImg->repaint();
    if (!s.FullScreenSlideshow && s.PhotoDisplayed()) {
        if (s.ZoomActive) CarryZoom(savedViewWidth_, s.ViewWidth);
        main_.RedrawDisplayedPhoto();
        main_.Comments().RedrawAll();
    }
    paintState_ = 2;
    ParkPointer();  // the render gave the view its cursor back: the pointer stays hidden
    if (s.FullScreenSlideshow) {
        s.FullScreenSlideshow = false;
        main_.RunSlideshowHere();  // the view stays open afterwards
    }
}

void TFullGamenForm::Close()
{
    if (closing_ || main_.State.SlideshowRunning) return;
    closing_ = true;
    ViewerState& s = main_.State;
    qApp->removeEventFilter(this);
    ParkPointer();
    const int screenWidth = s.ViewWidth;
    s.ViewWidth = savedViewWidth_;
    s.ViewHeight = savedViewHeight_;
    s.FullScreenActive = false;
    s.FolderWatchActive = true;
    hide();
    if (s.PhotoDisplayed()) {
        if (s.ZoomActive) CarryZoom(screenWidth, s.ViewWidth);
        main_.RedrawDisplayedPhoto();
        main_.Comments().RedrawAll();
    }
    QCursor::setPos(main_.frameGeometry().center());
    unsetCursor();
    loop_.quit();
}

void TFullGamenForm::CarryZoom(int oldWidth, int newWidth)
{
    ViewerState& s = main_.State;
    WindowLayout::ZoomCarry carry;
    if (WindowLayout::CarryZoom(s.ImageWidth, s.ImageHeight, s.ZoomScale, oldWidth, newWidth, s.ZoomPixelLimit,
                                carry)) {
        s.ZoomScale = carry.scale;
        s.ZoomPercent = carry.percent;
    }
}

void TFullGamenForm::ParkPointer()
{
    QCursor::setPos(screen_.bottomRight());
    setCursor(Qt::BlankCursor);
    FullImg->setCursor(Qt::BlankCursor);
}

void TFullGamenForm::PointerToCentre() { QCursor::setPos(screen_.center()); }

void TFullGamenForm::PointerMoved(QMouseEvent* event)
{
    if (!main_.State.CommandsEnabled) return;
    const QPoint at = event->globalPosition().toPoint();
    if (at == screen_.bottomRight()) FullImg->setCursor(Qt::BlankCursor);
    else FullImg->ResetCursor();
}

void TFullGamenForm::Pressed(QMouseEvent* event)
{
    if (!main_.State.CommandsEnabled) return;
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) Close();
}

void TFullGamenForm::DoubleClicked(QPoint at)
{
    ViewerState& s = main_.State;
    if (!s.CommandsEnabled) return;
    if (s.PanoramaMode != 0) return Close();
    main_.Apply(DoubleClickZoom(s, main_.Display, FullImg->Zoom(), at.x(), at.y()));
}

bool TFullGamenForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return false;
    Wheel(static_cast<QWheelEvent*>(event));
    return true;
}

void TFullGamenForm::Wheel(QWheelEvent* event)
{
    event->accept();
    if (main_.State.CommandsEnabled) PhotoStep(event->angleDelta().y() <= 0, false);
    DiscardPendingInput();
}

void TFullGamenForm::PhotoStep(bool next, bool shift)
{
    ViewerState& s = main_.State;
    // X always moves forward in the list, whatever way the strip runs.
    const int direction = s.StripDirection;
    s.StripDirection = 1;
    const Strip::Step step = next ? Strip::NextPhotoStep(s, shift) : Strip::PreviousPhotoStep(s, shift);
    s.StripDirection = direction;
    if (!step.moved && !step.open) return;
    PointerToCentre();
    {
        BusyCursor busy;
        if (step.moved) main_.Strip().DrawStrip(next ? 1 : -1, false);
        if (step.open) main_.OpenPhoto(s.CurrentPhoto);
    }
    ParkPointer();
}

void TFullGamenForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    ViewerState& s = main_.State;
    if (!s.CommandsEnabled) return DiscardPendingInput();
    const int key = event->key();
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
    case Qt::Key_F7: main_.Run(CommandId::CommentPositionStep, how); break;
    case Qt::Key_F8: main_.Run(CommandId::CommentToggle, how); break;
    case Qt::Key_F9: main_.SlideshowCommand(); break;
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
            if (key == Qt::Key_F12) main_.Apply(SetQualityMode(s, s.QualityMode == 1 ? 0 : 1));
            else if (key == Qt::Key_N && !s.ZoomActive) break;
            else main_.KeyDown(key, event->modifiers());
        }
        if (key != Qt::Key_V && key != Qt::Key_B) ParkPointer();
        break;
    }
    default: break;
    }
    DiscardPendingInput();
}
