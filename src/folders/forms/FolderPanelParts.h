#pragma once
// What the main window keeps for its folder panel: the tree model behind
// FolderTree, the folder watcher and the designed tops of the folder labels.

#include "folders/FolderTree.h"
#include "folders/FolderWatcher.h"

#include <array>
#include <functional>

struct FolderPanelParts {
    explicit FolderPanelParts(std::function<void()> folderChanged) : Watcher(std::move(folderChanged)) {}

    FolderTreeModel Model;
    FolderWatcher Watcher;
    std::array<int, 4> LabelTops{};  // FolderLbl1..3; [0] unused
};
