#pragma once
// The folder panel (FolderPnl): the three photo folders with their radios,
// labels and "…" buttons, the other-folder buttons, and the folder tree of
// the selected photo folder. The navigator decides; the panel shows.

#include "folders/FolderNavigator.h"
#include "layout/WindowLayout.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QMouseEvent;

class TFolderPanel : public QWidget, public FolderView {
    Q_OBJECT
public:
    TFolderPanel(ViewerState& state, QWidget* parent);
    ~TFolderPanel() override;

    FolderNavigator& Navigator() { return navigator_; }
    void Place(const WindowLayout::Template& t);
    void RefreshSortIndicator();
    // The tree's panel, where the wheel steps through folders (panel coordinates).
    QRect TreeArea() const;
    FolderNode* SelectedTreeNode() const;
    QTreeWidgetItem* TreeItemFor(const FolderNode* node) const;
    // The node on the tree's row under a screen position; nullptr when the
    // position is not on a row of the tree.
    FolderNode* NodeAtGlobal(const QPoint& globalPos) const;

    // FolderView
    void CheckFolderRadio(int n) override;
    void RefreshFolderLabels() override;
    void ClearTree() override;
    void MirrorTree(FolderNode* selected) override;
    void MirrorChildren(FolderNode* node) override;
    void CollapseNode(FolderNode* node) override;
    void SelectNode(FolderNode* node) override;
    void BeginTreeWork(bool busyCursor) override;
    void EndTreeWork() override;
    void DrawStrip(int direction, bool refresh) override { emit drawStrip(direction, refresh); }
    void GreyStrip() override { emit greyStrip(); }
    void OpenPhoto(int index) override { emit openPhoto(index); }
    void SaveSettings() override { emit saveSettings(); }

signals:
    void drawStrip(int direction, bool refresh);
    void greyStrip();
    void openPhoto(int index);
    void saveSettings();
    void sortLabelPressed();
    // A right press on the tree: the folder menu at this screen point.
    void folderMenuRequested(QPoint anchor);
    void explorerPressed();  // open the selected folder in the file manager
    void favoritesPressed();  // the favourites window
    void focusBack();  // the hidden button takes the keyboard again

private:
    void BuildControls();
    void ConnectControls();
    void TreeMousePress(QMouseEvent* event);
    void TreeNodeToggled(QTreeWidgetItem* item);

    ViewerState& s_;
    FolderNavigator navigator_;
    bool treeWorkBusy_ = false;

    QWidget *FolderLblPnl = nullptr, *SubFolderPnl = nullptr, *SubFolderUePnl = nullptr,
            *FolderShitaPnl = nullptr, *FolderMigiPnl = nullptr;
    QLabel *FolderLbl = nullptr, *NarabikaeLbl = nullptr;
    std::array<QRadioButton*, 4> FolderRadio{};
    std::array<QLabel*, 4> FolderLblA{}, FolderLblB{};  // FolderLbl1..3, FolderLbl1B..3B
    std::array<QPushButton*, 4> FolderBtn{};
    std::array<int, 4> labelTops_{};
    QPushButton *ExplorerBtn = nullptr, *OpenBtn = nullptr, *OkiniBtn = nullptr;
    QTreeWidget* FolderTree = nullptr;
};
