#pragma once
// Moving between folders: the three photo folders, another folder, the
// folder tree of the selected photo folder, next and previous folder,
// opening a photo by its path, and following changes on disk. The navigator
// changes the shared state and the tree model; what the user sees it asks
// of a FolderView, so tests drive it without a window.

#include "app/ViewerState.h"
#include "folders/FolderTree.h"
#include "folders/FolderWatcher.h"

#include <QString>

// What the navigator needs of the window.
class FolderView {
public:
    virtual ~FolderView() = default;
    virtual void CheckFolderRadio(int n) = 0;       // 0: none of the three
    virtual void RefreshFolderLabels() = 0;
    virtual void ClearTree() = 0;
    virtual void MirrorTree(FolderNode* selected) = 0;
    virtual void MirrorChildren(FolderNode* node) = 0;
    virtual void CollapseNode(FolderNode* node) = 0;
    virtual void SelectNode(FolderNode* node) = 0;  // opens its branches
    // Long tree work: commands wait, the tree paints once at the end.
    virtual void BeginTreeWork(bool busyCursor) = 0;
    virtual void EndTreeWork() = 0;
    virtual void DrawStrip(int direction, bool refresh) = 0;
    virtual void GreyStrip() = 0;
    virtual void OpenPhoto(int index) = 0;
    virtual void SaveSettings() = 0;
};

class FolderNavigator {
public:
    FolderNavigator(ViewerState& state, FolderView& view);

    const FolderTreeModel& Model() const { return model_; }
    FolderWatcher& Watcher() { return watcher_; }

    // The radios and the buttons beside them.
    void SelectPhotoFolder(int n);
    void ShowFirstPhotoFolder();
    void FolderRadioClick(int n);
    void FolderBtnClick(int n);
    void OpenBtnClick();
    void OpenPhotoByPath(const QString& path);

    // The tree.
    void ShowPhotoFolderTree(int n);
    void RebuildFolderTree(const QString& path);
    void SelectTreeFolder(FolderNode* node);
    // The user opened or closed a node (selects it, filled once).
    void NodeToggled(FolderNode* node, bool expanded);
    // A press on a row (after an expand button or double click was handled).
    void NodePressed(FolderNode* node);
    void NextFolder(FolderNode* selected);
    void PreviousFolder(FolderNode* selected);
    bool TreeExpandGuard = false;

    // The folder menu's results for CurrentFolder: delete it (when empty),
    // or make "新しいフォルダ" inside it (its path, empty on failure).
    bool DeleteTreeFolder();
    QString MakeTreeFolder();

    // The watcher's settled report.
    void FolderChangeEvent();
    void CheckFolderChange();

private:
    bool PhotoFolderUsable() const;
    void ExpandTreeNode(const QString& path, FolderNode* node);
    void GoToFolderStep(const FolderStep& step);
    void NoteOwnFolderChange(const QString& changedFolder);
    void ListFolder(int direction, bool refresh);

    ViewerState& s_;
    FolderView& view_;
    FolderTreeModel model_;
    FolderWatcher watcher_;
};
