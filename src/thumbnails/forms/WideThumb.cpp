/*
 * Runs the wide thumbnail window: a frameless tool window whose cells 9 to 47 sit eight to a row
 * and continue the strip's numbering. FillCells greys every cell and asks CellPainting to fill
 * each one through the feed set by UseFeed. That feed's loaded signal then paints single cells via
 * ShowMade. The window never redraws itself when the current photo moves. Scroll, ToFirst and
 * ToLast change ViewerState and emit stripMoved, leaving the redraw to the receivers. Cell hover,
 * clicks, the wheel and keys all check CommandsEnabled, and a left click on a cell closes the
 * window before emitting cellChosen.
 */
#include "thumbnails/forms/WideThumb.h"

#include "platform/forms/DibView.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/PanelControls.h"
#include "thumbnails/Strip.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/forms/CellPainting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

using namespace PanelControls;

namespace {

constexpr int PanelWidth = 683, PanelHeight = 328, Columns = 8;
// One whole window page: the 39 cells of this window.
constexpr int PageStep = TWideThumbForm::LastCell - TWideThumbForm::FirstCell + 1;

// Cell 9 is at (4,4), and cell 17 starts the second row at (4,69). Cell 47 takes the seventh place
// of the fifth row, which leaves the eighth place free.
QPoint CellPosition(int cell)
{
    const int i = cell - TWideThumbForm::FirstCell;
    return {(i % Columns) * Strip::CellPitch + 4, (i / Columns) * 65 + 4};
}

}  // namespace

TWideThumbForm::TWideThumbForm(ViewerState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), s_(state)
{
    StylePanel(this, "WideThumbForm", Black);
    // The panel sits at (1,1) and the form is two pixels larger, so a one-pixel black border shows
    // around it.
    setFixedSize(PanelWidth + 2, PanelHeight + 2);
    setMouseTracking(true);
    BuildControls();
}

void TWideThumbForm::BuildControls()
{
    WideThumbPnl = Panel(this, "WideThumbPnl", QColor(128, 128, 128));
    WideThumbPnl->setGeometry(1, 1, PanelWidth, PanelHeight);
    WideThumbPnl->setMouseTracking(true);
    // The filter lets this form handle moves and releases on the panel's free area.
    WideThumbPnl->installEventFilter(this);
    for (int cell = FirstCell; cell <= LastCell; ++cell) {
        const QByteArray name = "ThumbImg" + QByteArray::number(cell);
        DibView* image = Image(WideThumbPnl, name.constData(), {CellPosition(cell), QSize(Strip::CellWidth, Strip::CellHeight)});
        image->setCursor(Qt::PointingHandCursor);
        image->SetSmoothScaling(true);
        image->setMouseTracking(true);
        auto forCell = [this, cell](QMouseEvent* e) { CellMouseEvent(cell, e, false); };
        // Only press and move are wired for cells. A left press chooses immediately, so releases
        // are not needed.
        connect(image, &DibView::mousePressed, this, forCell);
        connect(image, &DibView::mouseMoved, this, forCell);
        ThumbImg[cell] = image;
    }
    NameImg = Image(WideThumbPnl, "NameImg", {0, 0, 800, 15});
    NameImg->hide();
    NameImg->setMouseTracking(true);
    auto forHovered = [this](QMouseEvent* e) {
        if (hoverCell_ >= FirstCell) CellMouseEvent(hoverCell_, e, true);
    };
    connect(NameImg, &DibView::mousePressed, this, forHovered);
    connect(NameImg, &DibView::mouseMoved, this, forHovered);

    // The free eighth place of the last row holds the page buttons.
    const QPoint free = CellPosition(LastCell) + QPoint(Strip::CellPitch, 0);
    ThumbTopBtn = Button(WideThumbPnl, "ThumbTopBtn", QStringLiteral("|←"), {free.x() + 18, free.y() + 2, 21, 18});
    ThumbEndBtn = Button(WideThumbPnl, "ThumbEndBtn", QStringLiteral("→|"), {free.x() + 41, free.y() + 2, 21, 18});
    ThumbLeftBtn = Button(WideThumbPnl, "ThumbLeftBtn", QStringLiteral("←"), {free.x() + 18, free.y() + 22, 21, 34});
    ThumbRightBtn = Button(WideThumbPnl, "ThumbRightBtn", QStringLiteral("→"), {free.x() + 41, free.y() + 22, 21, 34});
    for (QPushButton* button : {ThumbLeftBtn, ThumbRightBtn}) {
        // Qt auto-repeat emits clicked again after 400 ms and then every 100 ms while held, and
        // each click is a full-page Scroll.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(100);
        button->setMouseTracking(true);
    }
    connect(ThumbRightBtn, &QPushButton::clicked, this, [this] { Scroll(PageStep); });
    connect(ThumbLeftBtn, &QPushButton::clicked, this, [this] { Scroll(-PageStep); });
    connect(ThumbTopBtn, &QPushButton::clicked, this, [this] { ToFirst(); });
    connect(ThumbEndBtn, &QPushButton::clicked, this, [this] { ToLast(); });
}

void TWideThumbForm::Open(const QRect& stripOnScreen)
{
    // QRect::bottom() is the strip's last pixel row, so +1 opens the window directly below it, 20
    // pixels in from its left.
    move(stripOnScreen.left() + 20, stripOnScreen.bottom() + 1);
    show();
    raise();
    activateWindow();
    // FillCells does nothing while hidden, so stripMoved(1) is emitted only once the window is
    // shown.
    emit stripMoved(1);
}

void TWideThumbForm::Close()
{
    // If the window is already hidden, closed is not emitted again.
    if (!isVisible()) return;
    // The highlight is cleared before hiding so that the covered band is restored into its cell.
    ClearHighlight();
    hide();
    emit closed();
}

void TWideThumbForm::FillCells(int direction)
{
    if (!isVisible()) return;
    ClearHighlight();
    for (int cell = FirstCell; cell <= LastCell; ++cell) {
        ThumbImg[cell]->Picture().Fill(128, 128, 128);
        ThumbImg[cell]->update();
    }
    // Cells are greyed even with no photos, so an emptied list leaves no old thumbnails behind.
    if (s_.PhotoCount == 0) return;
    for (int k = 0; k < PageStep; ++k) {
        // Direction -1 fills from cell 47 back to 9; otherwise it fills from 9 up to 47.
        const int cell = direction == -1 ? LastCell - k : FirstCell + k;
        CellPainting::ShowEntry(s_, Strip::CellEntry(s_.CurrentPhoto, cell, s_.StripDirection),
                                ThumbImg[cell], feed_);
    }
}

void TWideThumbForm::UseFeed(ThumbnailFeed* feed)
{
    // Connections from the previous feed are dropped, so a replaced feed no longer paints here. A
    // null feed leaves no connection.
    if (feed_) disconnect(feed_, nullptr, this, nullptr);
    feed_ = feed;
    if (feed_) connect(feed_, &ThumbnailFeed::loaded, this, &TWideThumbForm::ShowMade);
}

void TWideThumbForm::ShowMade(int index)
{
    if (!isVisible()) return;
    // This uses the strip's mapping. If cell 1 shows entry 10, index 20 goes to cell 11, and
    // indices landing on the strip's cells 1 to 8 are ignored here.
    const int cell = index - Strip::CellEntry(s_.CurrentPhoto, 1, s_.StripDirection) + 1;
    if (cell < FirstCell || cell > LastCell) return;
    CellPainting::ShowMade(s_, index, ThumbImg[cell], hoverCell_ == cell, keptBand_);
}

void TWideThumbForm::HighlightCell(int cell)
{
    // The cell is not range-checked here. The callers are the cell handlers, which only pass 9 to
    // 47.
    const int p = Strip::CellEntry(s_.CurrentPhoto, cell, s_.StripDirection);
    if (p < 1 || p > s_.PhotoCount || s_.PhotoList[p].Name.isEmpty()) return;
    const QString& name = s_.PhotoList[p].Name;
    const int width = CellPainting::DrawNameLabel(NameImg, name);
    const QPoint at = CellPosition(cell);
    // The label ends near the cell's left plus 78 and is clamped to the panel edge. For a cell at
    // x 4 with a 120-wide label, 4 - 120 + 78 = -38 becomes 0.
    NameImg->setGeometry(std::max(at.x() - width + 78, 0), at.y() + 2, width + 1, 16);
    NameImg->show();
    NameImg->raise();
    CellPainting::DrawExtensionTag(ThumbImg[cell], keptBand_, name);
    hoverCell_ = cell;
}

void TWideThumbForm::ClearHighlight()
{
    if (hoverCell_ == 0) return;
    CellPainting::RestoreBand(ThumbImg[hoverCell_], keptBand_);
    NameImg->hide();
    hoverCell_ = 0;
}

void TWideThumbForm::CellMouseEvent(int cell, QMouseEvent* event, bool fromNameLabel)
{
    if (event->type() == QEvent::MouseMove) {
        // A move over the label, a move with commands off, or a move within the highlighted cell
        // changes nothing.
        if (fromNameLabel || !Enabled() || hoverCell_ == cell) return;
        ClearHighlight();
        HighlightCell(cell);
        return;
    }
    if (event->type() != QEvent::MouseButtonPress || !Enabled()) return;
    // A right press only closes the window. A left press closes it first, which restores the band
    // and emits closed, and then reports the cell.
    if (event->button() == Qt::RightButton) return Close();
    if (event->button() != Qt::LeftButton) return;
    Close();
    emit cellChosen(cell);
}

// Moves over the form's own border clear the highlight.
void TWideThumbForm::mouseMoveEvent(QMouseEvent*) { ClearHighlight(); }

void TWideThumbForm::mouseReleaseEvent(QMouseEvent*) { Close(); }

bool TWideThumbForm::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's free area: moving clears the highlight, letting go closes.
    if (watched == WideThumbPnl) {
        if (event->type() == QEvent::MouseMove) ClearHighlight();
        else if (event->type() == QEvent::MouseButtonRelease) Close();
    }
    // The base filter's result is returned, so the panel still receives these events.
    return QWidget::eventFilter(watched, event);
}

void TWideThumbForm::Scroll(int step)
{
    if (!Enabled()) return;
    // A positive step scrolls forward, and a negative one scrolls back by its size. stripMoved is
    // emitted only when Strip reports an actual move.
    const bool moved = step > 0 ? Strip::ScrollForward(s_, step, true) : Strip::ScrollBack(s_, -step);
    if (moved) emit stripMoved(step > 0 ? 1 : -1);
}

void TWideThumbForm::ToFirst()
{
    if (!Enabled() || s_.CurrentPhoto == 1 || s_.PhotoCount < 1) return;
    s_.CurrentPhoto = 1;
    Strip::StorePosition(s_);
    emit stripMoved(-1);
}

void TWideThumbForm::ToLast()
{
    // With 100 photos, last is 58, or 59 when StripDirection is -1. The jump needs CurrentPhoto
    // below last, so it never moves backward; with 30 photos last is -12 and nothing happens.
    const int last = s_.PhotoCount - 42 + (s_.StripDirection == -1 ? 1 : 0);
    if (!Enabled() || s_.CurrentPhoto >= last || s_.PhotoCount <= 1) return;
    s_.CurrentPhoto = last;
    Strip::StorePosition(s_);
    emit stripMoved(1);
}

void TWideThumbForm::keyPressEvent(QKeyEvent* event)
{
    if (!Enabled()) return;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // plain means neither Shift nor Control is held. Only Down uses it: without them, Down just
    // closes the window.
    const bool plain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier));
    const bool ctrl = mods & Qt::ControlModifier;
    // Close runs first, so the main window gets the key with this window already hidden and closed
    // already emitted.
    auto closeThenMain = [&] {
        Close();
        emit keyForMain(key, mods);
    };
    switch (key) {
    case Qt::Key_X: case Qt::Key_Z: case Qt::Key_E: case Qt::Key_D: case Qt::Key_Up: closeThenMain(); break;
    case Qt::Key_Down: plain ? Close() : closeThenMain(); break;
    case Qt::Key_C: case Qt::Key_Escape: Close(); break;
    case Qt::Key_Q: ToFirst(); break;
    case Qt::Key_W: ToLast(); break;
    // Left and Right without Control go to the main window while this window stays open.
    case Qt::Key_Left: ctrl ? ToFirst() : emit keyForMain(key, mods); break;
    case Qt::Key_Right: ctrl ? ToLast() : emit keyForMain(key, mods); break;
    case Qt::Key_A: case Qt::Key_S: case Qt::Key_F: case Qt::Key_G: case Qt::Key_F1: case Qt::Key_F5:
        emit keyForMain(key, mods);
        break;
    // Unhandled keys return before DiscardPendingInput, and every handled key reaches it.
    default: return;
    }
    DiscardPendingInput();
}

void TWideThumbForm::wheelEvent(QWheelEvent* event)
{
    // The event is accepted before any check, so it is not passed on even when commands are off.
    event->accept();
    if (!Enabled()) return;
    ClearHighlight();
    // Any downward turn (negative angleDelta y) scrolls forward by 8, and any upward turn scrolls
    // back by 8, whatever the size of the turn.
    Scroll(event->angleDelta().y() < 0 ? 8 : -8);
    DiscardPendingInput();
}
