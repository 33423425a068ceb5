#pragma once
// The sub-folder tree of one photo folder: which folders it shows, how a
// node maps to its folder path, and where the next and previous folder
// commands go. The main window mirrors this model into its tree control.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct FolderNode {
    QString Text;          // the root: the photo folder's last component; else a folder or .zip name
    bool Archive = false;  // a .zip file shown as a folder
    bool Expanded = false;
    FolderNode* Parent = nullptr;
    std::vector<std::unique_ptr<FolderNode>> Children;

    FolderNode* AddChild(const QString& text, bool archive = false);
    void ClearChildren() { Children.clear(); }
    bool IsRoot() const { return Parent == nullptr; }
    int IndexInParent() const;
    FolderNode* FirstChild() const { return Children.empty() ? nullptr : Children.front().get(); }
    FolderNode* NextSibling() const;
    FolderNode* PreviousSibling() const;
    // The child whose text equals name without regard to case.
    FolderNode* FindChild(const QString& name) const;
    // Child indexes from the root down to this node.
    std::vector<int> IndexPath() const;
};

// What filling a node depends on besides the disk.
struct FolderFillContext {
    QString CurrentFolder;        // the folder being shown: filled down to it
    bool UnzipAvailable = false;  // .zip files appear as folders
    QString TempFolder;           // where archives inside archives are opened
};

class FolderTreeModel {
public:
    // Empties the tree.
    void Clear();
    // Starts a tree for a photo folder: a root node and nothing below it.
    FolderNode* Reset(const QString& photoFolder);

    FolderNode* Root() const { return root_.get(); }
    const QString& PhotoFolder() const { return photoFolder_; }
    // The photo folder followed by the texts of the node's ancestors below
    // the root and its own text.
    QString NodeFolderPath(const FolderNode* node) const;
    // The node at an index path from the root, or nullptr.
    FolderNode* NodeAt(const std::vector<int>& indexPath) const;

private:
    std::unique_ptr<FolderNode> root_;
    QString photoFolder_;
};

// "a/b" + "c" with a single "/" between, also for the root folder "/".
QString JoinFolderPath(const QString& folder, const QString& name);
// The root node's text: the last component, or the whole path for "/".
QString RootNodeText(const QString& photoFolder);
// Whether path is folder or lies below it (case-insensitive, at a "/").
bool FolderContains(const QString& folder, const QString& path);
// The components of path below folder ("a", "b" for folder/a/b); empty when
// path does not lie below folder.
QStringList ComponentsBelow(const QString& folder, const QString& path);
// An existing .zip (or other file) that a path into an archive starts with;
// empty for real folders and paths that lead nowhere.
QString ExistingArchiveOf(const QString& path);

// Adds the sub-folders of folder to node: every sub-folder (and .zip file
// when UnzipAvailable) with its own sub-folders, and below that only the
// folders on the way to CurrentFolder. Returns the node of CurrentFolder,
// or node itself when CurrentFolder does not lie below folder.
FolderNode* FillFolderNode(FolderNode* node, const QString& folder, const FolderFillContext& context);

// Adds the folders and nested .zip files of an archive folder to node and
// marks the node an archive (its top) or a folder inside one. An archive
// that fails the check shows the message and leaves the node empty.
void FillArchiveNode(FolderNode* node, const QString& archivePath, const FolderFillContext& context);

// Refills node from path (a folder, or a folder inside an archive), sorts
// its subtree and marks it expanded.
void ExpandFolderNode(FolderNode* node, const QString& path, const FolderFillContext& context);

// Builds the tree of photoFolder and opens it down to path: each level on
// the way is refilled as an expanded node. Returns the node reached (the
// root when path does not lie below the photo folder).
FolderNode* RebuildTree(FolderTreeModel& model, const QString& photoFolder, const QString& path,
                        const FolderFillContext& context);

// Orders children by their text with the locale's case-insensitive order.
void SortChildren(FolderNode* node, bool recursive);

// Where the next or previous folder command goes from the selected node,
// and which nodes it collapses on the way. target is nullptr when the
// command does nothing.
struct FolderStep {
    FolderNode* target = nullptr;
    std::vector<FolderNode*> collapse;
};
FolderStep NextFolderStep(FolderNode* selected);
FolderStep PreviousFolderStep(FolderNode* selected);
