#pragma once
// The photo view (ViewImg): the picture the renderers draw, dragging the
// zoomed photo, double-click zoom and the pop-up menu.

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/ZoomState.h"
#include "platform/forms/DibView.h"

#include <array>

class TPhotoView : public DibView {
    Q_OBJECT
public:
    TPhotoView(ViewerState& state, DisplayState& display, QWidget* parent);

    ZoomView& Zoom() { return zoom_; }
    // The picture sized to the render area (ViewWidth x ViewHeight device
    // pixels) and shown at the state's ratio.
    void SizePicture();
    void FillGrey();
    void FillBlack();
    // The cursor of the current mode: a hand over panes, four-way arrows in
    // zoom, none while the pointer is hidden.
    void ResetCursor();
    // A pointer parked out of the way (or, where it cannot be moved, only
    // hidden) stays hidden through the renders until it is shown again.
    void SetPointerHidden(bool hidden);

    // The comment images of panes 1..4 lying over the picture; they never
    // repaint the photo under them. `bounds` is in the view's logical pixels,
    // the picture in the screen's dots (the state's ratio).
    void ShowComment(int pane, Dib picture, const QRect& bounds, const QString& hint);
    void HideComment(int pane);
    void HideComments();
    // The comment image of a pane while it is shown, and where it lies on
    // the view's picture (in its device pixels).
    const Dib* ShownComment(int pane, QRect& bounds) const;

    // Forgets a press or drag of the photo in progress (a zoomed picture
    // dragged so far stays where it is): its release then does nothing.
    void CancelDrag();

signals:
    // Where, in the picture's (device) pixels.
    void doubleClicked(QPoint at);
    void histogramChanged();
    void hovered();
    void focusBack();
    // The photo dragged out of the view and let go at a screen position.
    void photoDropped(QPoint globalPos);

private:
    void Pressed(QMouseEvent* event);
    void Moved(QMouseEvent* event);
    void EndDrag();
    void DoubleClicked(QMouseEvent* event);
    // A point of the widget, or the screen, in the picture's pixels.
    QPoint ToPicture(QPointF logical) const;

    ViewerState& s_;
    DisplayState& display_;
    ZoomView zoom_;  // zoomed size, visible window, drag
    std::array<DibView*, 5> commentImages_{};  // panes 1..4
    QPoint pressPos_;
    bool pressed_ = false;       // left button down on a fitted photo
    bool photoDragging_ = false; // moved on: a drag of the photo
    bool pointerHidden_ = false;
};
