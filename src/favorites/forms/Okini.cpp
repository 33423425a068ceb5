/*
 * The favourites window: a folder tree on the left and a page of thumbnail cells on the right,
 * showing the current folder's entries from FavoriteStore. FavoriteTop is the 1-based index of the
 * entry in the first cell; paging changes it, and DrawGrid repaints from it, loading thumbnails
 * lazily. A right click toggles a cell's selection for the menu commands. A left drag onto a tree
 * node moves the entry there, and releasing on the same cell opens its photo and closes the
 * window. Folder changes go through SelectNode, and each store change is followed by
 * LoadCurrentFolder and then DrawGrid.
 */
#include "favorites/forms/Okini.h"

#include "app/ViewerState.h"
#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteThumbs.h"
#include "favorites/forms/FavoriteTree.h"
#include "fileops/forms/Folder.h"
#include "fileops/forms/Rename.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/PanelControls.h"
#include "thumbnails/forms/CellPainting.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>

namespace {

// Fill colour of empty cells; a darker shade of it colours the thumbnail panel.
const QColor Grey(128, 128, 128);

// The orange selection frame around a cell: two nested one-pixel rectangles.
class SelectionFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(255, 176, 0));
        // The frame is 84x64, two pixels larger on each side than an 80x60 cell. Frames are placed
        // at offset 2 and cells at offset 4, so each frame surrounds its cell.
        painter.drawRect(0, 0, 83, 63);
        painter.drawRect(1, 1, 81, 61);
    }
};

QPoint cellOrigin(int i, int columns, int offset)
{
    // Cells run row by row: with 5 columns, i = 7 lands in column 2, row 1.
    return {offset + (i % columns) * FavoriteGrid::CellStepX, offset + (i / columns) * FavoriteGrid::CellStepY};
}

bool under(const QWidget* widget, const QPoint& global)
{
    // A hidden widget never counts as being under the pointer.
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
}

}  // namespace

TOkiniForm::TOkiniForm(ViewerState& state, FavoriteStore& store, QWidget* parent)
    : QDialog(parent), state_(state), store_(store)
{
    setObjectName(QStringLiteral("OkiniForm"));
    setWindowTitle(QStringLiteral("お気に入り"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PanelControls::StylePanel(this, "OkiniForm", PanelControls::WindowColour);
    setFont(UiFont(12));
    setMouseTracking(true);

    FolderPnl = PanelControls::Panel(this, "FolderPnl", Qt::white);
    auto* strip = PanelControls::Panel(FolderPnl, "FolderUePnl", Qt::white);
    strip->setGeometry(0, 0, 202, 6);
    OFolderTree = new QTreeWidget(FolderPnl);
    OFolderTree->setObjectName(QStringLiteral("OFolderTree"));
    FavoriteTree::Style(OFolderTree);
    // Presses on the tree's viewport reach TreePress through eventFilter before the tree handles
    // them.
    OFolderTree->viewport()->installEventFilter(this);
    // Expanding or collapsing also selects the node; fromExpand lets the deferred press handler
    // skip the click that caused it.
    connect(OFolderTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { SelectNode(item, true); });
    connect(OFolderTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { SelectNode(item, true); });

    OkiniThumbPnl = PanelControls::Panel(this, "OkiniThumbPnl", Grey.darker(150));
    OkiniThumbPnl->setMouseTracking(true);
    // Mouse events on the panel background, between cells, go to eventFilter.
    OkiniThumbPnl->installEventFilter(this);
    BuildCells();

    using PanelControls::Button;
    ThumbTopBtn = Button(OkiniThumbPnl, "ThumbTopBtn", QStringLiteral("|◀"), {0, 0, 20, 17});
    ThumbEndBtn = Button(OkiniThumbPnl, "ThumbEndBtn", QStringLiteral("▶|"), {0, 0, 20, 17});
    ThumbLeftBtn = Button(OkiniThumbPnl, "ThumbLeftBtn", QStringLiteral("←"), {0, 0, 20, 17});
    ThumbRightBtn = Button(OkiniThumbPnl, "ThumbRightBtn", QStringLiteral("→"), {0, 0, 20, 17});
    MenuBtn = Button(OkiniThumbPnl, "MenuBtn", QStringLiteral("ﾒﾆｭｰ"), {0, 0, 34, 18});
    TojiruBtn = Button(OkiniThumbPnl, "TojiruBtn", QStringLiteral("閉じる"), {0, 0, 34, 18});
    OkiniAddBtn = Button(this, "OkiniAddBtn", QStringLiteral("表示中写真を追加"), {0, 0, 100, 22});
    MakeBtn = Button(this, "MakeBtn", QStringLiteral("フォルダを作成"), {0, 0, 98, 22});
    // Focus is parked on this off-screen button after clicks, so key presses come to
    // keyPressEvent.
    DummyBtn = new QPushButton(this);
    DummyBtn->setObjectName(QStringLiteral("DummyBtn"));
    DummyBtn->setGeometry(-50, -50, 10, 10);
    // Not auto-default, so Enter does not press it.
    DummyBtn->setAutoDefault(false);
    for (QPushButton* b : {ThumbTopBtn, ThumbEndBtn, ThumbLeftBtn, ThumbRightBtn, MenuBtn, TojiruBtn, OkiniAddBtn, MakeBtn})
        PanelControls::FitCaption(b, 11);

    connect(ThumbTopBtn, &QPushButton::clicked, this, [this] { FirstPage(); DummyBtn->setFocus(); });
    connect(ThumbEndBtn, &QPushButton::clicked, this, [this] { LastPage(); DummyBtn->setFocus(); });
    // A press pages once at once and starts the repeat timer; the release stops it.
    connect(ThumbLeftBtn, &QPushButton::pressed, this, [this] { StartRepeat(false); });
    connect(ThumbRightBtn, &QPushButton::pressed, this, [this] { StartRepeat(true); });
    for (QPushButton* b : {ThumbLeftBtn, ThumbRightBtn}) {
        connect(b, &QPushButton::released, &repeat_, &QTimer::stop);
        connect(b, &QPushButton::clicked, this, [this] { DummyBtn->setFocus(); });
    }
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // Only while the arrow button is held down.
        if (!(repeatForward_ ? ThumbRightBtn : ThumbLeftBtn)->isDown()) return repeat_.stop();
        const int before = FavoriteTop;
        if (repeatForward_) PageForward(GridCells());
        else PageBack(GridCells());
        // Repeating stops at either end, once the page no longer moves. After a first delay of 400
        // ms, it runs every 100 ms.
        if (FavoriteTop == before) return repeat_.stop();
        repeat_.setInterval(100);
    });
    connect(MenuBtn, &QPushButton::clicked, this, [this] { OkiniPop->popup(QCursor::pos()); });
    connect(TojiruBtn, &QPushButton::clicked, this, [this] { done(0); });
    connect(OkiniAddBtn, &QPushButton::clicked, this, [this] { AddDisplayedCommand(); });
    connect(MakeBtn, &QPushButton::clicked, this, [this] { MakeFolderCommand(); DummyBtn->setFocus(); });
    BuildMenu();
}

void TOkiniForm::BuildCells()
{
    // Frames are created before cells, so each cell sits above its frame in the stacking order.
    for (int i = 0; i < FavoriteGrid::MaxCells; ++i) {
        Frames[i] = new SelectionFrame(OkiniThumbPnl);
        Frames[i]->setObjectName(QStringLiteral("OFrame%1").arg(i + 1));
        Frames[i]->resize(84, 64);
        Frames[i]->hide();
    }
    for (int i = 0; i < FavoriteGrid::MaxCells; ++i) {
        DibView* cell = PanelControls::Image(OkiniThumbPnl, "", {0, 0, 80, 60});
        cell->setObjectName(QStringLiteral("OThumbImg%1").arg(i + 1));
        cell->setCursor(Qt::PointingHandCursor);
        cell->SetSmoothScaling(true);
        cell->setMouseTracking(true);
        // Handlers number cells from 1; 0 in hoverCell_ and dragCell_ means none.
        const int c = i + 1;
        connect(cell, &DibView::mousePressed, this, [this, c](QMouseEvent* e) { CellPress(c, e); });
        connect(cell, &DibView::mouseReleased, this, [this, c](QMouseEvent* e) { CellRelease(c, e); });
        connect(cell, &DibView::mouseMoved, this, [this, c](QMouseEvent*) {
            // The hover label does not change during a drag or while the pointer stays on the same
            // cell.
            if (!dragging_ && hoverCell_ != c) HoverOver(c);
        });
        Cells[i] = cell;
    }
    ONameImg = PanelControls::Image(OkiniThumbPnl, "ONameImg", {0, 0, 76, 16});
    ONameImg->setCursor(Qt::PointingHandCursor);
    ONameImg->hide();
    // The name label covers part of its cell, so a press on it goes to the hovered cell and a
    // release to the cell being dragged.
    connect(ONameImg, &DibView::mousePressed, this, [this](QMouseEvent* e) { if (hoverCell_) CellPress(hoverCell_, e); });
    connect(ONameImg, &DibView::mouseReleased, this, [this](QMouseEvent* e) { if (dragCell_) CellRelease(dragCell_, e); });
}

void TOkiniForm::BuildMenu()
{
    OkiniPop = new QMenu(this);
    OkiniPop->setObjectName(QStringLiteral("OkiniPop"));
    auto add = [this](const char* name, const QString& caption, std::function<void()> action) {
        QAction* item = OkiniPop->addAction(caption);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, std::move(action));
    };
    add("DeleteMenu", QStringLiteral("選択写真をお気に入りから外す ［Del］"), [this] { RemoveCommand(true); });
    add("RenameMenu", QStringLiteral("選択写真のお気に入り写真名を変更 ［Ｆ2］"), [this] { RenameCommand(true); });
    add("ThumbnailMenu", QStringLiteral("選択写真のサムネイルを更新 ［Ｆ5］"), [this] { RefreshCommand(true); });
    OkiniPop->addSeparator();
    add("AllSelectMenu", QStringLiteral("全てのサムネイルを選択する [Ctrl+A]"), [this] { SetAllSelected(true); });
    add("AllKaijoMenu", QStringLiteral("全ての選択を解除する"), [this] { SetAllSelected(false); });
    OkiniPop->addSeparator();
    add("CancelMenu", QStringLiteral("キャンセル"), [] {});
}

void TOkiniForm::LayOut()
{
    // The grid's columns and rows come from the window size mode and the view size, and they fix
    // the dialog size.
    Grid = FavoriteGrid::SizeFor(state_.WindowSizeMode, state_.LogicalViewSize().width(), state_.LogicalViewSize().height());
    const int columns = Grid.Columns, rows = Grid.Rows;
    // The extra 214 pixels of width make room for the 202-wide folder panel and its margins.
    const int width = columns * FavoriteGrid::CellStepX + 214, height = rows * FavoriteGrid::CellStepY + 10;
    setFixedSize(width, height);
    FolderPnl->setGeometry(3, 3, 202, height - 31);
    OFolderTree->setGeometry(0, 6, 202, height - 31 - 12);
    MakeBtn->move(3, height - 26);
    OkiniAddBtn->move(105, height - 26);
    const int panelWidth = columns * FavoriteGrid::CellStepX + 3, panelHeight = height - 6;
    OkiniThumbPnl->setGeometry(width - panelWidth - 3, 3, panelWidth, panelHeight);
    for (int i = 0; i < FavoriteGrid::MaxCells; ++i) {
        // All MaxCells cells are built once; those beyond the current grid stay hidden.
        const bool used = i < GridCells();
        Cells[i]->move(cellOrigin(i, columns, 4));
        Frames[i]->move(cellOrigin(i, columns, 2));
        Cells[i]->Picture().Fill(Grey.red(), Grey.green(), Grey.blue());
        Cells[i]->setVisible(used);
        Frames[i]->hide();
    }
    MenuBtn->move(panelWidth - 83, panelHeight - 45);
    TojiruBtn->move(panelWidth - 83, panelHeight - 25);
    ThumbTopBtn->move(panelWidth - 47, panelHeight - 57);
    ThumbEndBtn->move(panelWidth - 26, panelHeight - 57);
    ThumbLeftBtn->move(panelWidth - 47, panelHeight - 39);
    ThumbRightBtn->move(panelWidth - 26, panelHeight - 39);
    // The window is centred on the main window.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->frameGeometry().center() - QPoint(width / 2, height / 2));
}

void TOkiniForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // PhotoToOpen is cleared on each show, so OpenWindow only opens a photo chosen this time.
    PhotoToOpen.clear();
    LayOut();
    // The store is reloaded on each show, and FavoriteTop is reset before Activate may move it.
    store_.Load();
    FavoriteTop = 1;
    Activate();
}

void TOkiniForm::Activate()
{
    BusyCursor busy;
    // CommandsEnabled is cleared while building, so input handlers ignore events during the work;
    // it is then put back to its earlier value, not simply set to true.
    const bool gate = state_.CommandsEnabled;
    state_.CommandsEnabled = false;
    Rebuild(state_.CurrentFavoriteFolder);
    LoadCurrentFolder();
    // After an add, the new entry is found by name, selected, and brought onto the page; the name
    // is used up once here.
    if (!state_.LastAddedFavorite.isEmpty()) {
        const QString name = FavoritePath::NameOf(state_.LastAddedFavorite);
        for (size_t i = 0; i < store_.Entries.size(); ++i) {
            if (store_.Entries[i].Name != name) continue;
            store_.Entries[i].Selected = true;
            FavoriteTop = FavoriteGrid::TopShowing(int(i) + 1, GridCells());
            break;
        }
        state_.LastAddedFavorite.clear();
    }
    DrawGrid(1);
    state_.CommandsEnabled = gate;
    DummyBtn->setFocus();
}

void TOkiniForm::LoadCurrentFolder()
{
    BusyCursor busy;
    ClearHover();
    store_.LoadFolder(state_.CurrentFavoriteFolder, state_.FavoritesSortKey, state_.FavoritesSortAscending);
    FavoriteTop = 1;
}

void TOkiniForm::Rebuild(const QString& select)
{
    const QSignalBlocker quiet(OFolderTree);
    FavoriteTree::Build(OFolderTree, store_.FavoriteFolders, select);
    // The current folder follows the tree. When no folder line matches, Build picks the root, so
    // the folder falls back to empty.
    state_.CurrentFavoriteFolder = FavoriteTree::PathOf(OFolderTree->currentItem());
}

int TOkiniForm::EntryOfCell(int cell) const
{
    // Cell c shows the 1-based entry FavoriteTop+c-1: with FavoriteTop 21, cell 3 shows 0-based
    // index 22.
    const int index = FavoriteTop + cell - 2;  // 0-based
    if (cell < 1 || cell > GridCells() || index < 0 || index >= int(store_.Entries.size())) return -1;
    // An entry with an empty name counts as an empty cell.
    return store_.Entries[index].Name.isEmpty() ? -1 : index;
}

void TOkiniForm::DrawGrid(int direction)
{
    ClearHover();
    for (int c = 1; c <= GridCells(); ++c) {
        Cells[c - 1]->Picture().Fill(Grey.red(), Grey.green(), Grey.blue());
        Frames[c - 1]->hide();
        Cells[c - 1]->update();
    }
    // A negative direction fills from the last cell backwards; thumbnails are loaded in the same
    // order.
    const int first = direction >= 0 ? 1 : GridCells(), step = direction >= 0 ? 1 : -1;
    for (int c = first; c >= 1 && c <= GridCells(); c += step) {
        const int index = EntryOfCell(c);
        if (index < 0) continue;
        FavoriteEntry& entry = store_.Entries[index];
        // Thumbnails are loaded only for the entries on the page, and only once per entry.
        if (!entry.Loaded) LoadFavoriteThumbnail(state_, state_.CurrentFavoriteFolder, entry);
        Dib& picture = Cells[c - 1]->Picture();
        picture.CopyRect(entry.Thumbnail, 0, 0, 80, 60, 0, 0);
        if (entry.Failed) {
            // The mark of a photo that is gone: a red cross on the black.
            QImage image = DibAsImage(picture);
            QPainter painter(&image);
            painter.setPen(QPen(QColor(200, 0, 0), 2));
            painter.drawLine(30, 20, 50, 40);
            painter.drawLine(50, 20, 30, 40);
        }
        Frames[c - 1]->setVisible(entry.Selected);
        // repaint draws at once, so each cell shows while later ones are still loading.
        Cells[c - 1]->repaint();
    }
}

void TOkiniForm::HoverOver(int cell)
{
    ClearHover();
    const int index = EntryOfCell(cell);
    // No hover label is shown while commands are off or over an empty cell.
    if (index < 0 || !state_.CommandsEnabled) return;
    const FavoriteEntry& entry = store_.Entries[index];
    hoverCell_ = cell;
    DibView* view = Cells[cell - 1];
    const QString text = FavoriteHoverName(entry.Name);
    // The label is the text width plus 5, but at least 76 pixels.
    const int width = std::max(QFontMetrics(UiFont(12)).horizontalAdvance(text) + 5, 76);
    CellPainting::PaintNameLabel(ONameImg, text, width, 15);
    // The label is right-aligned to the cell's right edge and held at the panel's left: a 120-wide
    // label on a cell at x = 4 gives max(4+78-120, 0) = 0.
    ONameImg->setGeometry(std::max(view->x() + 78 - width, 0), view->y() + 2, width, 15);
    ONameImg->show();
    ONameImg->raise();
    // DrawTag keeps the band it covers in keptBand_, so that ClearHover can put it back.
    CellPainting::DrawTag(view, keptBand_, FavoriteExtensionTag(entry.Name, entry.PhotoPath));
}

void TOkiniForm::ClearHover()
{
    if (hoverCell_ == 0) return;
    DibView* view = Cells[hoverCell_ - 1];
    // The band must be restored before hoverCell_ is reset, since the view is found through it.
    CellPainting::RestoreBand(view, keptBand_);
    ONameImg->hide();
    hoverCell_ = 0;
}

void TOkiniForm::ClearSelection()
{
    // Selection is cleared on every entry of the folder, not only on those of the page.
    for (FavoriteEntry& e : store_.Entries) e.Selected = false;
    for (QWidget* frame : Frames) frame->hide();
}

void TOkiniForm::PageForward(int k)
{
    // Every page move clears the selection, even one that ends up not moving.
    ClearSelection();
    // Forward limits the new top using the entry count and the grid size.
    const int next = FavoriteGrid::Forward(FavoriteTop, k, int(store_.Entries.size()), GridCells());
    if (next == FavoriteTop) return;
    FavoriteTop = next;
    DrawGrid(1);
    // Keys queued during the drawing are dropped, so auto-repeat does not overshoot.
    DiscardPendingKeys();
}

void TOkiniForm::PageBack(int k)
{
    ClearSelection();
    const int next = FavoriteGrid::Back(FavoriteTop, k);
    if (next == FavoriteTop) return;
    FavoriteTop = next;
    DrawGrid(-1);
    DiscardPendingKeys();
}

void TOkiniForm::FirstPage()
{
    ClearSelection();
    if (FavoriteTop == 1) return;
    FavoriteTop = 1;
    DrawGrid(-1);
}

void TOkiniForm::LastPage()
{
    ClearSelection();
    const int loaded = int(store_.Entries.size());
    const int last = FavoriteGrid::LastTop(loaded, GridCells());
    // Nothing happens with one entry or none, or when the page is already at or past the last top.
    if (loaded <= 1 || FavoriteTop >= last) return;
    FavoriteTop = last;
    DrawGrid(1);
}

void TOkiniForm::StartRepeat(bool forward)
{
    repeatForward_ = forward;
    if (forward) PageForward(GridCells());
    else PageBack(GridCells());
    repeat_.setInterval(400);
    repeat_.start();
}

void TOkiniForm::SetAllSelected(bool selected)
{
    // Only the entries on the current page are selected or cleared.
    for (int c = 1; c <= GridCells(); ++c) {
        const int index = EntryOfCell(c);
        if (index < 0) continue;
        store_.Entries[index].Selected = selected;
        Frames[c - 1]->setVisible(selected);
    }
}

void TOkiniForm::CellPress(int cell, QMouseEvent* event)
{
    // Double clicks are ignored here; a double click on the panel background closes the window
    // through eventFilter.
    if (!state_.CommandsEnabled || event->type() == QEvent::MouseButtonDblClick) return;
    const int index = EntryOfCell(cell);
    if (event->button() == Qt::RightButton) {
        // A right click on an empty cell opens the menu; on an entry it toggles that entry's
        // selection.
        if (index < 0) return OkiniPop->popup(event->globalPosition().toPoint());
        FavoriteEntry& entry = store_.Entries[index];
        entry.Selected = !entry.Selected;
        Frames[cell - 1]->setVisible(entry.Selected);
        return;
    }
    if (event->button() != Qt::LeftButton || index < 0) return;
    dragCell_ = cell;
    dragging_ = true;
    // This override cursor is undone in CellRelease or in done.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void TOkiniForm::CellRelease(int cell, QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    QApplication::restoreOverrideCursor();
    // The release may arrive through ONameImg under a different number, so the cell where the drag
    // started is used.
    const int from = dragCell_;
    dragCell_ = 0;
    DropAt(from, event->globalPosition().toPoint());
}

void TOkiniForm::DropAt(int cell, const QPoint& global)
{
    const int index = EntryOfCell(cell);
    if (index < 0) return;
    // Released over its own cell or over the name label, the drag opens the photo and closes the
    // window.
    if (under(Cells[cell - 1], global) || under(ONameImg, global)) {
        PhotoToOpen = store_.Entries[index].PhotoPath;
        return done(0);
    }
    QWidget* viewport = OFolderTree->viewport();
    if (!under(viewport, global)) return;
    QTreeWidgetItem* node = OFolderTree->itemAt(viewport->mapFromGlobal(global));
    if (!node) return;
    // Dropped on a tree node, the entry moves to that folder; on success the page reloads from the
    // first entry.
    if (store_.Move(state_.CurrentFavoriteFolder, index, FavoriteTree::PathOf(node))) {
        LoadCurrentFolder();
        DrawGrid(1);
    }
}

bool TOkiniForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == OFolderTree->viewport() && event->type() == QEvent::MouseButtonPress) {
        TreePress(static_cast<QMouseEvent*>(event));
        // Returning false lets the tree still handle the press itself.
        return false;
    }
    if (watched == OkiniThumbPnl) {
        switch (event->type()) {
        // Moving over the panel background, between cells, removes the hover label.
        case QEvent::MouseMove: ClearHover(); break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && state_.CommandsEnabled)
                OkiniPop->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseButtonDblClick:
            if (state_.CommandsEnabled) done(0);
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOkiniForm::TreePress(QMouseEvent* event)
{
    if (!state_.CommandsEnabled) return;
    ClearHover();
    QTreeWidgetItem* item = OFolderTree->itemAt(event->position().toPoint());
    if (!item) return;
    // Deferred with a zero timer so the tree finishes its own press first. If that press expanded
    // or collapsed a node, itemExpanded has set ignoreNextPress_ and this step is skipped.
    QTimer::singleShot(0, this, [this, item, right = event->button() == Qt::RightButton,
                                 global = event->globalPosition().toPoint()] {
        if (ignoreNextPress_) {
            ignoreNextPress_ = false;
            return;
        }
        SelectNode(item, false);
        DummyBtn->setFocus();
        if (!right) return;
        // A right click first selects the node, then opens the folder dialog just below the
        // pointer.
        FavoriteTree::RunFolderDialog(store_, TFolderForm::FavoritesWindowFolder, state_.CurrentFavoriteFolder,
                                      global + QPoint(0, 6), this, int(store_.Entries.size()), [this](const QString& select) {
                                          // Each change rebuilds the tree on the folder the dialog
                                          // returns and reloads the page, with commands held off
                                          // meanwhile.
                                          const bool gate = state_.CommandsEnabled;
                                          state_.CommandsEnabled = false;
                                          Rebuild(select);
                                          LoadCurrentFolder();
                                          DrawGrid(1);
                                          state_.CommandsEnabled = gate;
                                      });
    });
}

void TOkiniForm::SelectNode(QTreeWidgetItem* item, bool fromExpand)
{
    if (!item) return;
    // Set before Select, so the deferred press that caused the expand is skipped even when the
    // path does not change.
    if (fromExpand) ignoreNextPress_ = true;
    if (!FavoriteTree::Select(OFolderTree, item, state_.CurrentFavoriteFolder, fromExpand)) return;
    LoadCurrentFolder();
    DrawGrid(1);
}

void TOkiniForm::keyPressEvent(QKeyEvent* event)
{
    if (!state_.CommandsEnabled) {
        DiscardPendingInput();
        return;
    }
    const Qt::KeyboardModifiers m = event->modifiers();
    const bool ctrl = m & Qt::ControlModifier, shift = m & Qt::ShiftModifier;
    const int key = event->key();
    // A/S or Shift+arrows page by a whole grid, F/G or plain arrows by one row, Q/W or Ctrl+arrows
    // go to either end, and E/D or Shift/Ctrl+Up/Down step between folders.
    QTreeWidgetItem* node = OFolderTree->currentItem();
    // Ctrl+A clears the page when every entry on it is selected, and selects them all otherwise.
    if (key == Qt::Key_A && ctrl) {
        if (!store_.Entries.empty()) {
            bool all = true;
            for (int c = 1; c <= GridCells(); ++c)
                if (EntryOfCell(c) >= 0 && !store_.Entries[EntryOfCell(c)].Selected) all = false;
            SetAllSelected(!all);
        }
    } else if ((key == Qt::Key_A && !ctrl) || (key == Qt::Key_Left && shift && !ctrl)) PageBack(GridCells());
    else if (key == Qt::Key_S || (key == Qt::Key_Right && shift && !ctrl)) PageForward(GridCells());
    else if (key == Qt::Key_F || (key == Qt::Key_Left && !shift && !ctrl)) PageBack(GridColumns());
    else if (key == Qt::Key_G || (key == Qt::Key_Right && !shift && !ctrl)) PageForward(GridColumns());
    else if (key == Qt::Key_Q || (key == Qt::Key_Left && ctrl)) FirstPage();
    else if (key == Qt::Key_W || (key == Qt::Key_Right && ctrl)) LastPage();
    else if (key == Qt::Key_E || (key == Qt::Key_Up && (shift || ctrl))) SelectNode(FavoriteTree::PreviousFolder(node), false);
    else if (key == Qt::Key_D || (key == Qt::Key_Down && (shift || ctrl))) SelectNode(FavoriteTree::NextFolder(node), false);
    else if (key == Qt::Key_Escape || (key == Qt::Key_B && ctrl)) return done(0);
    else if (key == Qt::Key_Delete) RemoveCommand(false);
    else if (key == Qt::Key_F2) RenameCommand(false);
    else if (key == Qt::Key_F5) RefreshCommand(false);
    // Input still pending after any key is dropped, so held keys do not queue up.
    DiscardPendingInput();
}

void TOkiniForm::wheelEvent(QWheelEvent* event)
{
    if (!state_.CommandsEnabled) return DiscardPendingInput();
    const QPoint at = event->position().toPoint();
    // Wheel towards the user pages forward one row over the thumbnails, or moves to the next
    // folder over the tree.
    const bool towardsUser = event->angleDelta().y() < 0;
    if (OkiniThumbPnl->geometry().contains(at)) {
        ClearHover();
        if (towardsUser) PageForward(GridColumns());
        else PageBack(GridColumns());
    } else if (FolderPnl->geometry().contains(at)) {
        QTreeWidgetItem* node = OFolderTree->currentItem();
        SelectNode(towardsUser ? FavoriteTree::NextFolder(node) : FavoriteTree::PreviousFolder(node), false);
    }
    DiscardPendingInput();
}

void TOkiniForm::RemoveCommand(bool fromMenu)
{
    // With nothing selected, only the menu explains what to do; the keys stay silent.
    if (store_.SelectedCount() == 0) {
        if (fromMenu)
            ShowMessageLines({QStringLiteral("お気に入りのサムネイルの上で「右クリック」すると"),
                              QStringLiteral("その写真を選択することができます。"),
                              QStringLiteral("その後、このメニューでお気に入りから外すことができます。")});
        return;
    }
    const QString folder = state_.CurrentFavoriteFolder;
    const QString thumbnails = state_.ThumbnailFolder;
    const ViewerState& s = state_;
    // For each removed entry whose photo is in no photo folder, the callback deletes its
    // favourites-own cache file; photo-folder caches are kept.
    if (!store_.RemoveSelected(folder, [&](const FavoriteEntry& e) {
            if (PhotoFolderHolding(s, e.PhotoPath) == 0) QFile::remove(FavoriteOwnCacheFile(thumbnails, folder, e.Name));
        }))
        return;
    LoadCurrentFolder();
    DrawGrid(1);
}

void TOkiniForm::RenameCommand(bool fromMenu)
{
    if (store_.SelectedCount() == 0) {
        if (fromMenu)
            ShowMessageLines({QStringLiteral("お気に入りのサムネイルの上で「右クリック」すると"),
                              QStringLiteral("その写真を選択することができます。"),
                              QStringLiteral("その後、このメニューでお気に入り名を変更することが"), QStringLiteral("できます。")});
        return;
    }
    // The callback gets the old name and returns the new one, or an empty string on cancel.
    const bool renamed = store_.RenameSelected(state_.CurrentFavoriteFolder, [this](const QString& old) {
        TRenameForm dialog(old, this);
        dialog.setWindowTitle(QStringLiteral("お気に入り写真の「お気に入り名」を変更"));
        // The labels are found by object name, and any that are absent are skipped.
        if (auto* l = dialog.findChild<QLabel*>(QStringLiteral("RenameLbl1"))) l->setText(QStringLiteral("元のお気に入り名"));
        if (auto* l = dialog.findChild<QLabel*>(QStringLiteral("RenameLbl2"))) l->setText(QStringLiteral("新しいお気に入り名"));
        if (auto* l = dialog.findChild<QLabel*>(QStringLiteral("RenameLbl3"))) l->hide();
        return dialog.exec() == QDialog::Accepted ? dialog.NewName() : QString();
    });
    if (!renamed) return;
    LoadCurrentFolder();
    DrawGrid(1);
}

void TOkiniForm::RefreshCommand(bool fromMenu)
{
    if (store_.SelectedCount() == 0) {
        if (fromMenu)
            ShowMessageLines({QStringLiteral("お気に入りのサムネイルの上で「右クリック」すると"),
                              QStringLiteral("その写真を選択することができます。"),
                              QStringLiteral("その後、このメニューでサムネイル画像を更新すること"), QStringLiteral("ができます。"),
                              QStringLiteral("同じファイル名で画像を入れ替えた際等にお使いください。")});
        return;
    }
    for (const FavoriteEntry& e : store_.Entries)
        if (e.Selected) QFile::remove(FavoriteThumbnailPath(state_, state_.CurrentFavoriteFolder, e));
    DrawGrid(1);
}

void TOkiniForm::AddDisplayedCommand()
{
    // AddResult ends the dialog, and FavoritesFlow then runs the add flow.
    if (state_.PhotoDisplayed()) return done(AddResult);
    ShowMessageLines({QStringLiteral("現在、写真が表示されていません。"), QStringLiteral("このボタンは、現在表示されている写真"),
                      QStringLiteral("を「お気に入り」に追加したいときに使います。")});
    DummyBtn->setFocus();
}

void TOkiniForm::MakeFolderCommand()
{
    const QString made = FavoriteTree::AskAndMakeFolder(store_, state_.CurrentFavoriteFolder, this);
    // An empty path means the dialog was cancelled.
    if (made.isEmpty()) return;
    Rebuild(made);
    LoadCurrentFolder();
    DrawGrid(1);
}

void TOkiniForm::done(int result)
{
    // Closing by any path also ends repeating and any drag, so no override cursor outlives the
    // window.
    repeat_.stop();
    if (dragging_) {
        dragging_ = false;
        QApplication::restoreOverrideCursor();
    }
    ClearHover();
    QDialog::done(result);
}
