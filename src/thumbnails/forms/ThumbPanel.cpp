/*
 * Runs the thumbnail strip: a row of image cells numbered from 1, a hidden template cell 0, a
 * selection frame, a name label and four scroll buttons. DrawStrip greys the cells and asks
 * CellPainting to fill each one from the shared ViewerState through the ThumbnailFeed. ShowMade
 * then paints a single cell when the feed reports that its thumbnail has loaded. Mouse events from
 * the cells and from the name label go through CellMouseEvent. It keeps the hover highlight and
 * turns a left press into either a click (cellChosen) or a drag (cellDropped). The arrow buttons
 * repeat on a single-shot timer while held, and the end buttons jump to the first or last photo,
 * store the position and redraw.
 */
#include "thumbnails/forms/ThumbPanel.h"

#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/PanelControls.h"
#include "platform/forms/WindowPlacement.h"
#include "thumbnails/Strip.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/forms/CellPainting.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace PanelControls;

// The feed is parented to the panel, and its loaded signal drives ShowMade. Controls must exist
// before ConnectControls wires them.
TThumbPanel::TThumbPanel(ViewerState& state, QWidget* parent) : QWidget(parent), s_(state)
{
    StylePanel(this, "ThumbPnl", PanelColour);
    // The panel is 725 wide. The left buttons sit at x 2, the eighth cell spans x 620 to 700 and
    // the right buttons sit at x 702 to 723.
    setGeometry(1, 1, 725, 69);
    feed_ = new ThumbnailFeed(s_, this);
    connect(feed_, &ThumbnailFeed::loaded, this, &TThumbPanel::ShowMade);
    BuildControls();
    ConnectControls();
}

void TThumbPanel::BuildControls()
{
    // The selection frame: two orange rectangles around a grey inside.
    SelImg = Image(this, "SelImg", {278, 3, 84, 64});
    // The frame is 84 by 64. Filling it orange and then painting 80 by 60 grey at (2,2) leaves a
    // two-pixel border the size of one cell around it.
    Dib& frame = SelImg->Picture();
    frame.Fill(255, 176, 0);
    frame.FillRect(2, 2, 80, 60, 128, 128, 128);
    // Cell 0 is never shown. Its picture holds the band that the extension tag covers, so
    // ClearHighlight can put it back.
    ThumbImg[0] = Image(this, "ThumbImg0", {25, 5, 80, 60});
    ThumbImg[0]->hide();
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        const QByteArray name = "ThumbImg" + QByteArray::number(cell);
        // Cell n sits at x 25 + (n-1)*85, so cell 1 is at 25 and cell 3 at 195. Each cell is 80
        // wide with a 5-pixel gap.
        ThumbImg[cell] = Image(this, name.constData(), {25 + (cell - 1) * 85, 5, 80, 60});
        ThumbImg[cell]->setCursor(Qt::PointingHandCursor);
        ThumbImg[cell]->SetSmoothScaling(true);
    }
    NameImg = Image(this, "NameImg", {0, 50, 800, 15});
    NameImg->hide();
    NameImg->raise();
    ThumbTopBtn = Button(this, "ThumbTopBtn", QStringLiteral("|←"), {2, 5, 21, 18});
    ThumbLeftBtn = Button(this, "ThumbLeftBtn", QStringLiteral("←"), {2, 25, 21, 34});
    ThumbEndBtn = Button(this, "ThumbEndBtn", QStringLiteral("→|"), {702, 5, 21, 18});
    ThumbRightBtn = Button(this, "ThumbRightBtn", QStringLiteral("→"), {702, 25, 21, 34});
}

void TThumbPanel::ConnectControls()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        DibView* image = ThumbImg[cell];
        // Mouse tracking makes moves arrive without a button held, which the hover depends on.
        image->setMouseTracking(true);
        auto forCell = [this, cell](QMouseEvent* e) { CellMouseEvent(cell, e, false); };
        connect(image, &DibView::mousePressed, this, forCell);
        connect(image, &DibView::mouseMoved, this, forCell);
        connect(image, &DibView::mouseReleased, this, forCell);
    }
    // The name label stands over the hovered cell and acts for it.
    NameImg->setMouseTracking(true);
    auto forHovered = [this](QMouseEvent* e) {
        // The label forwards its events for the cell it covers. With nothing highlighted
        // (hoverCell_ 0), they are dropped.
        if (hoverCell_ >= 1) CellMouseEvent(hoverCell_, e, true);
    };
    connect(NameImg, &DibView::mousePressed, this, forHovered);
    connect(NameImg, &DibView::mouseMoved, this, forHovered);
    connect(NameImg, &DibView::mouseReleased, this, forHovered);

    repeatTimer_ = new QTimer(this);
    // Each repeat step re-arms the timer itself, so the first and later delays can differ. The
    // repeat ends when a step does not re-arm it.
    repeatTimer_->setSingleShot(true);
    // The arrows act on pressed, not clicked, so the first step happens at the press and further
    // steps follow while the button is down.
    connect(ThumbRightBtn, &QPushButton::pressed, this, [this] {
        StartRepeat(ThumbRightBtn, 1, [this] { return Strip::ScrollForward(s_, 8, false); });
    });
    connect(ThumbLeftBtn, &QPushButton::pressed, this, [this] {
        StartRepeat(ThumbLeftBtn, -1, [this] { return Strip::ScrollBack(s_, 8); });
    });
    connect(ThumbTopBtn, &QPushButton::clicked, this, [this] { ToFirst(); });
    connect(ThumbEndBtn, &QPushButton::clicked, this, [this] { ToLast(); });
}

void TThumbPanel::Place(const WindowLayout::Template& t) { setGeometry(t.stripPanel); }

void TThumbPanel::mousePressEvent(QMouseEvent* event)
{
    emit focusBack();
    if (event->button() == Qt::RightButton && s_.CommandsEnabled) emit wideRequested();
}

void TThumbPanel::leaveEvent(QEvent* event)
{
    // The pointer has left the strip. Out of the window no move of the
    // window's clears the hover, and a step's parking on the selection may
    // have just put it on the centre cell: nothing stays highlighted, and a
    // later redraw does not bring the highlight back.
    hoverControl_ = nullptr;
    if (s_.CommandsEnabled) ClearHighlight();
    QWidget::leaveEvent(event);
}

void TThumbPanel::DrawStrip(int direction, bool refresh)
{
    NameImg->hide();
    // With refresh, the band under a tag is only forgotten, not restored, because GreyCells
    // repaints every cell right after.
    if (!refresh) ClearHighlight();
    hoverCell_ = 0;
    GreyCells();
    // The frame is placed for the current StripDirection before the early return, so it moves even
    // when the list is empty.
    SelImg->move(Strip::SelectionLeft(s_.StripDirection), 3);
    // With no photos, the cells stay grey and drawn is not emitted.
    if (s_.PhotoCount == 0) {
        feed_->Flush(direction);  // nothing in view: whatever was wished is dropped
        return;
    }

    // Cells are filled in the direction of travel and shown one by one, so a
    // slow thumbnail shows progress.
    for (int k = 0; k < Strip::CellCount; ++k) {
        // Direction -1 fills from the last cell down to 1. Any other value fills from 1 upward.
        const int cell = direction == -1 ? Strip::CellCount - k : k + 1;
        CellPainting::ShowEntry(s_, Strip::CellEntry(s_.CurrentPhoto, cell, s_.StripDirection),
                                ThumbImg[cell], feed_);
    }
    // drawn goes out before Flush, so receivers that fill their own cells through the same feed do
    // so before it is flushed.
    emit drawn(direction);
    feed_->Flush(direction);
    // The redraw zeroed hoverCell_, so TrackHover re-highlights whichever cell is still
    // hoverControl_.
    if (refresh) {
        MovePointer(QCursor::pos());
        TrackHover();
    }
}

void TThumbPanel::ShowMade(int index)
{
    // The cell follows from the offset to the entry shown in cell 1. If cell 1 shows entry 10,
    // index 13 lands in cell 4. Indices outside the strip are ignored.
    const int cell = index - Strip::CellEntry(s_.CurrentPhoto, 1, s_.StripDirection) + 1;
    if (cell < 1 || cell > Strip::CellCount) return;
    CellPainting::ShowMade(s_, index, ThumbImg[cell], hoverCell_ == cell, ThumbImg[0]->Picture());
}

void TThumbPanel::GreyCells()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        ThumbImg[cell]->Picture().Fill(128, 128, 128);
        ThumbImg[cell]->ClearOverlay();
        ThumbImg[cell]->update();
    }
    emit greyed();
}

void TThumbPanel::HighlightCell(int cell)
{
    // Both the cell and its entry are range-checked. An entry past PhotoCount, or one with an
    // empty name, leaves the current highlight and hoverCell_ as they were.
    if (cell < 1 || cell > Strip::CellCount) return;
    const int p = Strip::CellEntry(s_.CurrentPhoto, cell, s_.StripDirection);
    if (p < 1 || p > s_.PhotoCount || s_.PhotoList[p].Name.isEmpty()) return;
    const QString name = s_.PhotoList[p].Name;
    const int width = CellPainting::DrawNameLabel(NameImg, name);
    // The label is placed by Strip::NameLabelLeft from the cell and the drawn text width. It is
    // one pixel wider than the text and 16 high.
    NameImg->setGeometry(Strip::NameLabelLeft(cell, width), Strip::CellTop + 2, width + 1, 16);
    NameImg->show();
    NameImg->raise();
    // The kept band lives in the hidden template cell.
    CellPainting::DrawExtensionTag(ThumbImg[cell], ThumbImg[0]->Picture(), name);
    hoverCell_ = cell;
}

void TThumbPanel::ClearHighlight()
{
    // This does nothing when no cell is highlighted, so it can be called before any redraw.
    if (hoverCell_ == 0) return;
    if (hoverCell_ <= Strip::CellCount) CellPainting::RestoreBand(ThumbImg[hoverCell_], ThumbImg[0]->Picture());
    NameImg->hide();
    hoverCell_ = 0;
}

void TThumbPanel::TrackHover()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        // At most the one cell whose image is hoverControl_ is acted on, and only if it is not
        // already highlighted. Repeated moves within one cell therefore redraw nothing.
        if (hoverControl_ != ThumbImg[cell] || hoverCell_ == cell) continue;
        ClearHighlight();
        HighlightCell(cell);
    }
}

bool TThumbPanel::OwnsHover(const QWidget* widget) const
{
    return widget == NameImg || isAncestorOf(widget);
}

void TThumbPanel::CancelDrag()
{
    // The override cursor is pushed only when a drag begins, so it is popped only then, which
    // keeps QApplication's override stack balanced.
    if (cellDragging_) QApplication::restoreOverrideCursor();
    thumbDragging_ = cellDragging_ = false;
}

void TThumbPanel::CellMouseEvent(int cell, QMouseEvent* event, bool fromNameLabel)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // SkipNextCellMove arms this flag to swallow exactly one move, including the drag check
        // and the hover update.
        if (skipNextCellMove_) {
            skipNextCellMove_ = false;
            return;
        }
        // The distance is |dx|+|dy|. With a drag distance of 10, a move from (10,10) to (16,15)
        // gives 11 and starts a drag, while a move to (14,13) gives 7 and is still a click.
        if (thumbDragging_ && (event->position().toPoint() - cellPressPos_).manhattanLength() >=
                                  QApplication::startDragDistance()) {
            // A drag, not a click: the photo may be dropped on the folder tree.
            thumbDragging_ = false;
            cellDragging_ = true;
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
        }
        // Moves over the label leave hoverControl_ alone, since the label already stands for the
        // hovered cell.
        if (fromNameLabel) return;
        hoverControl_ = ThumbImg[cell];
        if (s_.CommandsEnabled) TrackHover();
        return;
    case QEvent::MouseButtonPress:
        emit focusBack();
        if (event->button() == Qt::RightButton && s_.CommandsEnabled) emit wideRequested();
        // Only a left press with commands enabled arms a click. dragCell_ keeps the pressed cell,
        // and the release reports that cell whatever widget delivers it.
        if (event->button() != Qt::LeftButton || !s_.CommandsEnabled) return;
        dragCell_ = cell;
        thumbDragging_ = true;
        cellPressPos_ = event->position().toPoint();
        return;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton) return;
        if (cellDragging_) {
            cellDragging_ = false;
            QApplication::restoreOverrideCursor();
            // The mouse is elsewhere now: the redrawn strip highlights nothing.
            hoverControl_ = nullptr;
            ClearHighlight();
            // Event positions are local to the receiving widget, so the drop point is mapped to
            // screen coordinates from the label or the cell that got the release.
            QWidget* grabber = fromNameLabel ? static_cast<QWidget*>(NameImg) : ThumbImg[cell];
            emit cellDropped(dragCell_, grabber->mapToGlobal(event->position().toPoint()));
            return;
        }
        // A release with no armed press, such as after a right press, with commands off or after
        // CancelDrag, does nothing.
        if (!thumbDragging_) return;
        thumbDragging_ = false;
        emit cellChosen(dragCell_);
        return;
    default: return;
    }
}

void TThumbPanel::StartRepeat(QPushButton* button, int direction, std::function<bool()> step)
{
    emit focusBack();
    if (!s_.CommandsEnabled) return;
    // The step is stored in a member because the timer handler outlives this call. A step that
    // returns false, meaning nothing scrolled, ends the repeat.
    repeatStep_ = std::move(step);
    // One step at once, again after 400 ms, then every 100 ms while held.
    auto run = [this, button, direction](int nextDelay) {
        if (!button->isDown() || !repeatStep_ || !repeatStep_()) return;
        DrawStrip(direction, true);
        DiscardPendingKeys();
        repeatTimer_->start(nextDelay);
    };
    // Timeout connections from an earlier press are removed, so only the current button's run
    // fires.
    repeatTimer_->disconnect();
    connect(repeatTimer_, &QTimer::timeout, this, [run] { run(100); });
    // The first step runs at once and arms 400 ms, and each timeout runs another step and arms 100
    // ms. Holding for one second therefore gives about eight steps, not counting draw time.
    run(400);
}

void TThumbPanel::ScrollForward(int step)
{
    if (Strip::ScrollForward(s_, step, false)) DrawStrip(1, true);
}

void TThumbPanel::ScrollBack(int step)
{
    if (Strip::ScrollBack(s_, step)) DrawStrip(-1, true);
}

void TThumbPanel::ToFirst()
{
    emit focusBack();
    // On the first photo already, or with an empty list, nothing happens, not even a redraw.
    if (!s_.CommandsEnabled || s_.CurrentPhoto == 1 || s_.PhotoCount < 1) return;
    s_.CurrentPhoto = 1;
    Strip::StorePosition(s_);
    DrawStrip(-1, true);
}

void TThumbPanel::ToLast()
{
    emit focusBack();
    // With fewer than two photos the last photo is also the first, so there is nothing to jump to.
    if (!s_.CommandsEnabled || s_.CurrentPhoto == s_.PhotoCount || s_.PhotoCount < 2) return;
    s_.CurrentPhoto = s_.PhotoCount;
    Strip::StorePosition(s_);
    DrawStrip(1, true);
}

// SelImg's left plus 41 is about the middle of the 84-wide frame. The point is returned in screen
// coordinates.
QPoint TThumbPanel::SelectionCentre() const { return mapToGlobal(QPoint(SelImg->x() + 41, 24)); }
