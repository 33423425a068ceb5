// The thumbnail strip of the main window: drawing the eight cells, the
// hover label, clicks, the scroll buttons and stepping through photos.
#include "app/forms/Main.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputDiscard.h"
#include "thumbnails/Strip.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/ThumbnailCommands.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

namespace {

const QColor PaleYellow(255, 255, 208);
constexpr int TagTop = 44, TagBottom = 57;

}  // namespace

// Each of the eight cells sends its press, move and release to CellMouseEvent with its own number.
// The name label forwards only press and release, to whichever cell is hovered at that moment.
void TMainForm::ConnectStripCommands()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        DibView* image = ThumbImg[cell];
        image->setMouseTracking(true);
        connect(image, &DibView::mousePressed, this, [this, cell](QMouseEvent* e) { CellMouseEvent(cell, e); });
        connect(image, &DibView::mouseMoved, this, [this, cell](QMouseEvent* e) { CellMouseEvent(cell, e); });
        connect(image, &DibView::mouseReleased, this, [this, cell](QMouseEvent* e) { CellMouseEvent(cell, e); });
    }
    // The name label stands over the hovered cell and acts for it.
    NameImg->setMouseTracking(true);
    auto forHovered = [this](QMouseEvent* e) {
        if (HoverCell >= 1) CellMouseEvent(HoverCell, e);
    };
    connect(NameImg, &DibView::mousePressed, this, forHovered);
    connect(NameImg, &DibView::mouseReleased, this, forHovered);

    // A single-shot timer that each repeat step restarts with the next delay, so one timeout leads
    // to exactly one further step.
    repeatTimer_ = new QTimer(this);
    repeatTimer_->setSingleShot(true);
    connect(ThumbRightBtn, &QPushButton::pressed, this, [this] {
        // Every repeat moves the strip by 8 entries, a whole strip's width of cells.
        StartStripRepeat(ThumbRightBtn, 1, [this] { return Strip::ScrollForward(State, 8, false); });
    });
    connect(ThumbLeftBtn, &QPushButton::pressed, this, [this] {
        StartStripRepeat(ThumbLeftBtn, -1, [this] { return Strip::ScrollBack(State, 8); });
    });
    connect(ThumbTopBtn, &QPushButton::clicked, this, [this] { StripToFirst(); });
    connect(ThumbEndBtn, &QPushButton::clicked, this, [this] { StripToLast(); });
}

// With refresh, HoverCell is zeroed without putting back the tag band, since every cell is greyed
// and redrawn anyway. TrackHover then highlights the hovered cell again on its new picture.
void TMainForm::DrawStrip(int direction, bool refresh)
{
    NameImg->hide();
    if (!refresh) ClearHighlight();
    HoverCell = 0;
    GreyStripCells();
    SelImg->move(Strip::SelectionLeft(State.StripDirection), 3);
    if (State.PhotoCount == 0) return;

    // Cells are filled in the direction of travel and shown one by one, so a
    // slow thumbnail shows progress.
    for (int k = 0; k < Strip::CellCount; ++k) {
        // For direction -1, k = 0 gives cell 8 and k = 7 gives cell 1. Otherwise the cells run
        // from 1 to 8.
        const int cell = direction == -1 ? Strip::CellCount - k : k + 1;
        const int p = Strip::CellEntry(State.CurrentPhoto, cell, State.StripDirection);
        if (p < 1 || p > State.PhotoCount || State.PhotoList[p].Name.isEmpty()) continue;
        PhotoEntry& entry = State.PhotoList[p];
        // LoadThumbnail works here on the GUI thread, and repaint paints at once instead of
        // waiting for the event loop, so each cell appears as soon as it is ready.
        if (!entry.ThumbLoaded) {
            LoadThumbnail(State, p);
            if (entry.ThumbLoaded) ThumbImg[cell]->repaint();
        }
        if (entry.ThumbLoaded && entry.ThumbImage) {
            ThumbImg[cell]->Picture().CopyRect(*entry.ThumbImage, 0, 0, Strip::CellWidth, Strip::CellHeight, 0, 0);
            ThumbImg[cell]->repaint();
        }
    }
    if (refresh) {
        QCursor::setPos(QCursor::pos());
        TrackHover();
    }
}

// update only schedules a paint, so the grey shows when control returns to the event loop, unless
// a later repaint paints sooner.
void TMainForm::GreyStripCells()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        ThumbImg[cell]->Picture().Fill(128, 128, 128);
        ThumbImg[cell]->update();
    }
}

// Builds the hover name label and draws the extension tag over the cell. The label's picture is
// width+1 by 16. Filling from (1, 1) with size (width-1) x 14 leaves a one-pixel black frame on
// all four sides.
void TMainForm::HighlightCell(int cell)
{
    if (cell < 1 || cell > Strip::CellCount) return;
    const int p = Strip::CellEntry(State.CurrentPhoto, cell, State.StripDirection);
    if (p < 1 || p > State.PhotoCount || State.PhotoList[p].Name.isEmpty()) return;
    const QString name = State.PhotoList[p].Name;

    // The name label: black frame, pale yellow inside, the name at (3, 2).
    const QFont font = UiFont(12);
    const QString text = Strip::HoverName(name);
    const int width = Strip::NameLabelWidth(QFontMetrics(font).horizontalAdvance(text));
    Dib& label = NameImg->Picture();
    label.SetSize(width + 1, 16);
    label.Fill(0, 0, 0);
    label.FillRect(1, 1, width - 1, 14, PaleYellow.red(), PaleYellow.green(), PaleYellow.blue());
    {
        QImage image = DibAsImage(label);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setClipRect(1, 1, width - 2, 14);
        painter.drawText(QRect(3, 1, width - 4, 15), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    NameImg->setGeometry(Strip::NameLabelLeft(cell, width), Strip::CellTop + 2, width + 1, 16);
    NameImg->show();
    NameImg->raise();

    // The extension tag over the cell's bottom band; the band is kept to restore it.
    Dib& picture = ThumbImg[cell]->Picture();
    // ThumbImg[0] is outside the 1..8 range the strip draws, so its picture serves as the store
    // for rows 44 to 56 of the hovered cell. It holds one band only, which is why an old highlight
    // must be cleared before a new one is drawn.
    ThumbImg[0]->Picture().CopyRect(picture, 0, TagTop, Strip::CellWidth, TagBottom - TagTop, 0, TagTop);
    const QString tag = Strip::ExtensionTag(name);
    // Six pixels per character, and the band always ends at x 76. For example, "JPG" gives
    // tagWidth 18, so the band runs from x 57 and the text starts one pixel in, at 58.
    const int tagWidth = 6 * tag.size();
    picture.FillRect(75 - tagWidth, TagTop, tagWidth + 2, TagBottom - TagTop, PaleYellow.red(),
                     PaleYellow.green(), PaleYellow.blue());
    {
        QImage image = DibAsImage(picture);
        QPainter painter(&image);
        painter.setFont(UiMonoFont(11));
        painter.setPen(Qt::black);
        painter.drawText(QRect(76 - tagWidth, TagTop, tagWidth + 2, TagBottom - TagTop),
                         Qt::AlignLeft | Qt::AlignVCenter, tag);
    }
    ThumbImg[cell]->update();
    // Set last, because ClearHighlight uses HoverCell to know which cell's band to put back from
    // ThumbImg[0].
    HoverCell = cell;
}

void TMainForm::ClearHighlight()
{
    // With HoverCell above the cell count, no band is restored, but the label is still hidden.
    if (HoverCell == 0) return;
    if (HoverCell <= Strip::CellCount) {
        ThumbImg[HoverCell]->Picture().CopyRect(ThumbImg[0]->Picture(), 0, TagTop, Strip::CellWidth,
                                                TagBottom - TagTop, 0, TagTop);
        ThumbImg[HoverCell]->update();
    }
    NameImg->hide();
    HoverCell = 0;
}

void TMainForm::TrackHover()
{
    for (int cell = 1; cell <= Strip::CellCount; ++cell) {
        // Clearing before highlighting matters: HighlightCell overwrites the one saved band in
        // ThumbImg[0]. The other order would lose the old cell's band.
        if (HoverControl != ThumbImg[cell] || HoverCell == cell) continue;
        ClearHighlight();
        HighlightCell(cell);
    }
}

void TMainForm::CellMouseEvent(int cell, QMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // OpenCell sets this flag so that the first move after a photo opens changes no hover.
        if (SkipNextCellMove) {
            SkipNextCellMove = false;
            return;
        }
        // Moves over the name label must not make the label's widget the hovered control.
        if (sender() == NameImg) return;
        HoverControl = ThumbImg[cell];
        if (State.CommandsEnabled) TrackHover();
        // Once the mouse travels the platform's drag distance (Manhattan length) from the press
        // point, the press no longer counts as a click, and the release opens nothing.
        if (ThumbDragging && (event->position().toPoint() - cellPressPos_).manhattanLength() >=
                                 QApplication::startDragDistance())
            ThumbDragging = false;  // a drag, not a click (moving photos comes with the file operations)
        return;
    case QEvent::MouseButtonPress:
        DummyBtn->setFocus();
        if (event->button() != Qt::LeftButton || !State.CommandsEnabled) return;
        DragCell = cell;
        ThumbDragging = true;
        cellPressPos_ = event->position().toPoint();
        return;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton || !ThumbDragging) return;
        ThumbDragging = false;
        // The cell opened is the one pressed, not the one under the release. From the name label,
        // this is the cell that was hovered when the press came.
        OpenCell(DragCell);
        return;
    default: return;
    }
}

void TMainForm::OpenCell(int cell)
{
    if (cell < 1 || cell > Strip::CellCount) return;
    const int p = Strip::CellEntry(State.CurrentPhoto, cell, State.StripDirection);
    if (p < 1 || p > State.PhotoCount || State.PhotoList[p].Name.isEmpty()) return;
    const int old = State.CurrentPhoto;
    State.CurrentPhoto = p;
    Strip::StorePosition(State);
    // Redrawn in the direction of travel: backwards (-1) when the chosen entry lies before the old
    // current photo.
    DrawStrip(p < old ? -1 : 1, false);
    OpenPhoto(State.CurrentPhoto, State.StripDirection);
    SkipNextCellMove = true;
}

void TMainForm::StartStripRepeat(QPushButton* button, int direction, std::function<bool()> step)
{
    DummyBtn->setFocus();
    if (!State.CommandsEnabled) return;
    // Kept in a member so the timer's lambda always runs the step of the button pressed last.
    repeatStep_ = std::move(step);
    // One step at once, again after 400 ms, then every 100 ms while held.
    auto run = [this, button, direction](int nextDelay) {
        if (!button->isDown() || !repeatStep_ || !repeatStep_()) return;
        DrawStrip(direction, true);
        DiscardPendingKeys();
        repeatTimer_->start(nextDelay);
    };
    // Drops the timeout connection of any earlier press, so that only one repeat chain runs.
    repeatTimer_->disconnect();
    connect(repeatTimer_, &QTimer::timeout, this, [run] { run(100); });
    run(400);
}

void TMainForm::ScrollStripForward(int step)
{
    if (Strip::ScrollForward(State, step, false)) DrawStrip(1, true);
}

void TMainForm::ScrollStripBack(int step)
{
    if (Strip::ScrollBack(State, step)) DrawStrip(-1, true);
}

void TMainForm::StripToFirst()
{
    DummyBtn->setFocus();
    // Nothing to do when the strip is already at entry 1 or the list is empty. StripToLast needs
    // at least two entries for the same reason.
    if (!State.CommandsEnabled || State.CurrentPhoto == 1 || State.PhotoCount < 1) return;
    State.CurrentPhoto = 1;
    Strip::StorePosition(State);
    DrawStrip(-1, true);
}

void TMainForm::StripToLast()
{
    DummyBtn->setFocus();
    if (!State.CommandsEnabled || State.CurrentPhoto == State.PhotoCount || State.PhotoCount < 2) return;
    State.CurrentPhoto = State.PhotoCount;
    Strip::StorePosition(State);
    DrawStrip(1, true);
}

namespace {

// Moves the mouse onto the selection frame while a photo opens, and back.
class CursorOnSelection {
public:
    // With keep set, the constructor and destructor leave the cursor and HoverControl alone.
    // Otherwise the cursor moves to 41 pixels into the selection frame at height 24 in panel
    // coordinates. The destructor puts both back when the enclosing call ends, even after
    // OpenPhoto.
    CursorOnSelection(TMainForm* form, bool keep) : form_(form), keep_(keep)
    {
        if (keep_) return;
        saved_ = QCursor::pos();
        savedControl_ = form->HoverControl;
        QCursor::setPos(form->ThumbPnl->mapToGlobal(QPoint(form->SelImg->x() + 41, 24)));
    }
    ~CursorOnSelection()
    {
        if (keep_) return;
        form_->HoverControl = savedControl_;
        QCursor::setPos(saved_);
    }

private:
    TMainForm* form_;
    bool keep_;
    QPoint saved_;
    QWidget* savedControl_ = nullptr;
};

}  // namespace

// Always moves the cursor, because keep is passed as false.
void TMainForm::WithCursorOnSelection(const std::function<void()>& work)
{
    CursorOnSelection cursor(this, false);
    work();
}

void TMainForm::NextPhoto(bool shift, bool keepCursor)
{
    DummyBtn->setFocus();
    const Strip::Step step = Strip::NextPhotoStep(State, shift);
    // The step says separately whether the strip moved and whether a photo opens; either may
    // happen without the other.
    if (step.moved) DrawStrip(step.drawDirection, false);
    if (!step.open) return;
    CursorOnSelection cursor(this, keepCursor);
    // Called after the cursor has moved, so the tag band of the hovered cell is put back before
    // the photo opens.
    ClearHighlight();
    OpenPhoto(State.CurrentPhoto, State.StripDirection);
}

void TMainForm::PreviousPhoto(bool shift, bool keepCursor)
{
    DummyBtn->setFocus();
    const Strip::Step step = Strip::PreviousPhotoStep(State, shift);
    if (step.moved) DrawStrip(step.drawDirection, false);
    if (!step.open) return;
    CursorOnSelection cursor(this, keepCursor);
    ClearHighlight();
    OpenPhoto(State.CurrentPhoto, State.StripDirection);
}

void TMainForm::RefreshThumbnailCommand()
{
    if (!State.PhotoDisplayed()) {
        ShowMessageLines(ThumbnailText::RefreshNeedsPhoto);
        return;
    }
    BusyCursor busy;
    // The strip is redrawn only when the refresh reports that it changed something. The busy
    // cursor lasts until the function returns.
    if (RefreshThumbnail(State)) DrawStrip(1, true);
}

void TMainForm::RefreshFolderThumbnailsCommand()
{
    if (State.CurrentFolder.isEmpty()) {
        ShowMessageLines(ThumbnailText::RefreshFolderNeedsFolder);
        return;
    }
    BusyCursor busy;
    if (RefreshFolderThumbnails(State)) DrawStrip(1, true);
}
