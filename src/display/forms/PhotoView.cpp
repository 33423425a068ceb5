/*
 * Shows the photo's picture and owns four hidden child views that hold the comment images of panes
 * 1 to 4. Its mouse handlers store the pointer in picture pixels in its own ZoomView and drive
 * zoom drags through BeginZoomDrag, MoveZoomDrag and EndZoomDrag on the shared viewer and display
 * state. Outside zoom and panes, a press that moves past the start distance becomes a drag of the
 * photo, reported by photoDropped on release. Double clicks, histogram changes, hovering and focus
 * requests are passed to the owner as signals.
 */
#include "display/forms/PhotoView.h"

#include "display/Zoom.h"
#include "platform/DevicePixels.h"
#include "platform/forms/BusyCursor.h"

#include <QApplication>
#include <QMouseEvent>

TPhotoView::TPhotoView(ViewerState& state, DisplayState& display, QWidget* parent)
    : DibView(parent), s_(state), display_(display)
{
    setObjectName(QStringLiteral("ViewImg"));
    // Starts at 800 by 600 in mid grey until SizePicture sizes the picture to the state's view
    // size.
    setGeometry(214, 71, 800, 600);
    Picture().SetSize(800, 600);
    Picture().Fill(128, 128, 128);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
    // Indexes 1 to 4 are filled, and slot 0 of the five-slot array stays null, so a pane number is
    // used directly as the index.
    for (int n = 1; n <= 4; ++n) {
        auto* image = new DibView(this);
        image->setObjectName(QStringLiteral("CommentImg%1").arg(n));
        image->setAttribute(Qt::WA_OpaquePaintEvent);
        image->hide();
        commentImages_[size_t(n)] = image;
    }
    connect(this, &DibView::mousePressed, this, &TPhotoView::Pressed);
    connect(this, &DibView::mouseMoved, this, &TPhotoView::Moved);
    connect(this, &DibView::mouseReleased, this, [this](QMouseEvent* event) {
        // photoDropped is emitted only for a left release after a photo drag began, with the
        // override cursor restored first. The flags are cleared and any zoom drag is finished on
        // every release.
        if (event->button() == Qt::LeftButton && photoDragging_) {
            QApplication::restoreOverrideCursor();
            emit photoDropped(mapToGlobal(event->position().toPoint()));
        }
        pressed_ = photoDragging_ = false;
        EndDrag();
    });
    connect(this, &DibView::mouseDoubleClicked, this, &TPhotoView::DoubleClicked);
}

// Clears the press and drag like a release, but without photoDropped. A zoom drag in progress is
// still finished through EndDrag.
void TPhotoView::CancelDrag()
{
    if (photoDragging_) QApplication::restoreOverrideCursor();
    pressed_ = photoDragging_ = false;
    EndDrag();
}

void TPhotoView::SizePicture()
{
    Picture().SetSize(s_.ViewWidth, s_.ViewHeight);
    SetPictureRatio(s_.ViewPixelRatio);
}

// Scales by the picture ratio and rounds, for example ratio 1.5: (100, 40) becomes (150, 60).
QPoint TPhotoView::ToPicture(QPointF logical) const { return (logical * PictureRatio()).toPoint(); }

void TPhotoView::FillGrey()
{
    // FillGrey resizes the picture to the state first, while FillBlack keeps the current size.
    SizePicture();
    Picture().Fill(128, 128, 128);
    update();
}

void TPhotoView::FillBlack()
{
    Picture().Fill(0, 0, 0);
    update();
}

void TPhotoView::SetPointerHidden(bool hidden)
{
    pointerHidden_ = hidden;
    ResetCursor();
}

void TPhotoView::ResetCursor()
{
    // The priority is: hidden pointer, then panes, then zoom, then the arrow.
    setCursor(pointerHidden_         ? Qt::BlankCursor
              : s_.PanoramaMode != 0 ? Qt::PointingHandCursor
              : s_.ZoomActive      ? Qt::SizeAllCursor
                                   : Qt::ArrowCursor);
}

void TPhotoView::Pressed(QMouseEvent* event)
{
    const QPoint at = ToPicture(event->position());
    zoom_.ViewMouseX = at.x();
    zoom_.ViewMouseY = at.y();
    if (event->button() != Qt::LeftButton || !s_.CommandsEnabled) return;
    emit focusBack();
    if (s_.ZoomActive) {
        // The drag counts the picture's pixels: the photo follows the pointer.
        const QPoint screen = ToPicture(event->globalPosition());
        BeginZoomDrag(zoom_, screen.x(), screen.y());
        return;
    }
    // Outside zoom and panorama the photo itself can be dragged onto a folder.
    pressed_ = s_.PanoramaMode == 0 && s_.PhotoDisplayed();
    pressPos_ = event->position().toPoint();
}

void TPhotoView::Moved(QMouseEvent* event)
{
    const QPoint at = ToPicture(event->position());
    zoom_.ViewMouseX = at.x();
    zoom_.ViewMouseY = at.y();
    emit hovered();
    ResetCursor();
    // A photo drag starts once the Manhattan distance reaches startDragDistance. For example, with
    // a distance of 10, a move of (6, 4) starts it. The override cursor is pushed once and popped
    // in the release handler or CancelDrag.
    if (pressed_ && !photoDragging_ &&
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        photoDragging_ = true;
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    }
    if (!zoom_.ZoomDragging) return;
    if (!rect().contains(event->position().toPoint())) {
        EndDrag();  // the drag left the view
        return;
    }
    const QPoint screen = ToPicture(event->globalPosition());
    if (MoveZoomDrag(s_, display_, zoom_, Picture(), screen.x(), screen.y()))
        repaint();  // at once: the picture follows the mouse
}

// Does nothing unless a zoom drag is in progress. When EndZoomDrag reports a change to the
// histogram, the owner is told by signal.
void TPhotoView::EndDrag()
{
    if (!zoom_.ZoomDragging) return;
    ZoomWindowResult finished;
    BusyCursor busy;
    if (EndZoomDrag(s_, display_, zoom_, Picture(), finished)) {
        if (finished.HistogramChanged) emit histogramChanged();
        update();
    }
}

void TPhotoView::DoubleClicked(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    zoom_.ZoomDragging = false;
    emit doubleClicked(ToPicture(event->position()));
}

void TPhotoView::ShowComment(int pane, Dib picture, const QRect& bounds, const QString& hint)
{
    // pane must be 1 to 4. The view is hidden before its picture is replaced, then placed, shown
    // and painted at once.
    DibView* image = commentImages_[size_t(pane)];
    image->hide();
    image->Picture() = std::move(picture);
    image->SetPictureRatio(s_.ViewPixelRatio);
    image->setGeometry(bounds);
    image->setToolTip(hint);
    image->show();
    image->repaint();
}

void TPhotoView::HideComment(int pane) { commentImages_[size_t(pane)]->hide(); }

void TPhotoView::HideComments()
{
    for (int n = 1; n <= 4; ++n) HideComment(n);
}

const Dib* TPhotoView::ShownComment(int pane, QRect& bounds) const
{
    if (pane < 1 || pane > 4 || !commentImages_[size_t(pane)]->isVisible()) return nullptr;
    const DibView& image = *commentImages_[size_t(pane)];
    // Only the position is converted to device pixels. The width and height come from the picture,
    // which is already in device pixels.
    bounds = QRect(ToDevicePixels(image.pos().x(), image.PictureRatio()),
                   ToDevicePixels(image.pos().y(), image.PictureRatio()), image.Picture().Width(),
                   image.Picture().Height());
    return &image.Picture();
}
