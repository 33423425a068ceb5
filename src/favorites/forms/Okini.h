#pragma once
// The favourites window: the favourites tree on the left, a grid of the
// selected folder's favourites on the right. Opens a favourite in the main
// window, selects favourites with the right button to remove, rename or
// refresh them, moves one by dragging it onto a folder, and manages the
// favourites folders. Closing with AddResult asks to add the photo on display.

#include "favorites/FavoriteGrid.h"
#include "favorites/FavoriteStore.h"
#include "platform/Dib.h"

#include <QDialog>
#include <QTimer>
#include <array>

class DibView;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ViewerState;

class TOkiniForm : public QDialog {
    Q_OBJECT
public:
    enum { AddResult = 6 };
    TOkiniForm(ViewerState& state, FavoriteStore& store, QWidget* parent = nullptr);

    // After closing: the photo to open in the main window, or empty.
    QString PhotoToOpen;

    FavoriteGrid::Size Grid;
    int GridColumns() const { return Grid.Columns; }
    int GridCells() const { return Grid.Cells(); }
    int FavoriteTop = 1;
    FavoriteStore& Store() { return store_; }

    QWidget *FolderPnl, *OkiniThumbPnl;
    QTreeWidget* OFolderTree;
    DibView* ONameImg;
    std::array<DibView*, FavoriteGrid::MaxCells> Cells{};
    std::array<QWidget*, FavoriteGrid::MaxCells> Frames{};
    QPushButton *ThumbTopBtn, *ThumbEndBtn, *ThumbLeftBtn, *ThumbRightBtn, *MenuBtn, *TojiruBtn, *OkiniAddBtn,
        *MakeBtn, *DummyBtn;
    QMenu* OkiniPop;

    // The grid as the user pages it (public for the window's keys and tests).
    void PageForward(int k);
    void PageBack(int k);
    void FirstPage();
    void LastPage();
    void DrawGrid(int direction);
    // The hovered cell (0 none): name label and extension tag shown.
    int HoverCell() const { return hoverCell_; }
    void HoverOver(int cell);
    void ClearHover();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void BuildCells();
    void BuildMenu();
    void LayOut();
    void Activate();
    void LoadCurrentFolder();
    void Rebuild(const QString& select);
    void SelectNode(QTreeWidgetItem* item, bool fromExpand);
    void TreePress(QMouseEvent* event);
    int EntryOfCell(int cell) const;  // 0-based entry index, -1 for none
    void CellPress(int cell, QMouseEvent* event);
    void CellRelease(int cell, QMouseEvent* event);
    void DropAt(int cell, const QPoint& global);
    void StartRepeat(bool forward);
    void ClearSelection();
    void SetAllSelected(bool selected);
    void RemoveCommand(bool fromMenu);
    void RenameCommand(bool fromMenu);
    void RefreshCommand(bool fromMenu);
    void AddDisplayedCommand();
    void MakeFolderCommand();

    ViewerState& state_;
    FavoriteStore& store_;
    int hoverCell_ = 0;
    Dib keptBand_;
    int dragCell_ = 0;
    bool dragging_ = false;
    bool ignoreNextPress_ = false;
    QTimer repeat_;
    bool repeatForward_ = true;
};
