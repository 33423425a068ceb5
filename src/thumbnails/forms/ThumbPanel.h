#pragma once
// The thumbnail strip (ThumbPnl): eight cells around the selection frame,
// the hover name and extension tag, clicks on the cells and the four
// scroll buttons with their repeat.

#include "app/ViewerState.h"
#include "layout/WindowLayout.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>

class DibView;
class QMouseEvent;
class QPushButton;
class QTimer;
class ThumbnailFeed;

class TThumbPanel : public QWidget {
    Q_OBJECT
public:
    TThumbPanel(ViewerState& state, QWidget* parent);

    void Place(const WindowLayout::Template& t);
    // Where the strip's and the wide window's thumbnails come from.
    ThumbnailFeed& Feed() const { return *feed_; }
    // Fills the cells in the direction of travel; refresh: the hover follows
    // the mouse afterwards.
    void DrawStrip(int direction, bool refresh);
    void GreyCells();
    void ScrollForward(int step);
    void ScrollBack(int step);
    void ToFirst();
    void ToLast();

    // The hover highlight: the name label over the cell and its extension tag.
    void HighlightCell(int cell);
    void ClearHighlight();
    void TrackHover();
    int HoverCell() const { return hoverCell_; }

    // Where the mouse is parked while a photo opens from a key.
    QPoint SelectionCentre() const;
    QWidget* HoverControl() const { return hoverControl_; }
    void SetHoverControl(QWidget* control) { hoverControl_ = control; }
    void SkipNextCellMove() { skipNextCellMove_ = true; }
    // Whether a widget belongs to the strip (the hover stays while over it).
    bool OwnsHover(const QWidget* widget) const;
    // Forgets a press or drag in progress: its release then does nothing.
    void CancelDrag();

signals:
    void cellChosen(int cell);  // a click on a cell with a photo
    // A cell dragged and let go at a screen position (ThumbDragging ended).
    void cellDropped(int cell, QPoint globalPos);
    void focusBack();
    // The cells were drawn (the wide window continues them) or greyed.
    void drawn(int direction);
    void greyed();
    // A right press on a cell: the wide thumbnail window should open.
    void wideRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void CellMouseEvent(int cell, QMouseEvent* event, bool fromNameLabel);
    void StartRepeat(QPushButton* button, int direction, std::function<bool()> step);
    void ShowMade(int index);

    ViewerState& s_;
    ThumbnailFeed* feed_ = nullptr;
    std::array<DibView*, 9> ThumbImg{};  // cells 1..8; [0] keeps the band under the tag
    DibView* NameImg = nullptr;
    DibView* SelImg = nullptr;
    QPushButton *ThumbLeftBtn = nullptr, *ThumbRightBtn = nullptr, *ThumbTopBtn = nullptr,
                *ThumbEndBtn = nullptr;

    int hoverCell_ = 0;
    QWidget* hoverControl_ = nullptr;
    int dragCell_ = 0;
    bool thumbDragging_ = false;  // pressed: a click until the mouse moves on
    bool cellDragging_ = false;   // moved on: a drag until the button is let go
    bool skipNextCellMove_ = false;
    QPoint cellPressPos_;
    QTimer* repeatTimer_ = nullptr;
    std::function<bool()> repeatStep_;
};
