// The folder tree of the main window: the model of the selected photo
// folder mirrored into FolderTree, its events, and the next and previous
// folder commands.
#include "app/forms/Main.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanelParts.h"
#include "platform/DialogService.h"
#include "platform/forms/DibView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace {

// Item data role holding each item's FolderNode address as a quintptr.
constexpr int NodeRole = Qt::UserRole;
// Name of the folder that MakeTreeFolder creates inside the current folder.
const QString NewFolderName = QStringLiteral("新しいフォルダ");

// A null item, or one with no value under NodeRole, yields nullptr.
FolderNode* nodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<FolderNode*>(item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

// An empty path is never a folder.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Cuts at the last '/': "/a/b" gives "/a", while "/a", "a" or "" give "/". A trailing slash is not
// stripped first.
QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Folders show a closed folder, or an open one while selected; archives a file.
QIcon nodeIcon(bool archive)
{
    static const QIcon folder = [] {
        QStyle* style = QApplication::style();
        QIcon icon;
        for (const int size : {16, 32}) {
            icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(size), QIcon::Normal);
            icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size), QIcon::Selected);
        }
        return icon;
    }();
    static const QIcon zip = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return archive ? zip : folder;
}

// Recursively builds a detached subtree in node->Children order, which TreeItemFor relies on.
QTreeWidgetItem* makeItem(FolderNode* node)
{
    auto* item = new QTreeWidgetItem(QStringList{node->Text});
    item->setData(0, NodeRole, QVariant::fromValue(quintptr(node)));
    item->setIcon(0, nodeIcon(node->Archive));
    for (const auto& child : node->Children) item->addChild(makeItem(child.get()));
    return item;
}

// Items can only be expanded once they are in the tree.
void applyExpanded(QTreeWidgetItem* item)
{
    // Children under collapsed parents are still visited, so their state is ready when the parent
    // opens.
    if (const FolderNode* node = nodeOf(item)) item->setExpanded(node->Expanded);
    for (int i = 0; i < item->childCount(); ++i) applyExpanded(item->child(i));
}

// The visible item on the row at y, wherever on the row the press falls.
QTreeWidgetItem* itemOnRow(QTreeWidget* tree, int y)
{
    // Items under collapsed parents have an invalid visualItemRect, so only shown rows match, and
    // only y is compared.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        if (r.isValid() && y >= r.top() && y <= r.bottom()) return *it;
    }
    return nullptr;
}

// With an item rect's left at 40 and indentation 20, x 20 to 39 hits the arrow.
bool onExpandButton(QTreeWidget* tree, QTreeWidgetItem* item, const QPoint& at)
{
    if (item->childCount() == 0) return false;
    const QRect r = tree->visualItemRect(item);
    return at.x() < r.left() && at.x() >= r.left() - tree->indentation();
}

// Long tree work: commands wait, the hourglass shows, the tree paints once.
class TreeWork {
public:
    // The former value of commandsEnabled is restored on destruction rather than set to true, so
    // nested work leaves commands off until the outer work ends.
    TreeWork(bool& commandsEnabled, QTreeWidget* tree, bool busyCursor)
        : commandsEnabled_(commandsEnabled), was_(commandsEnabled), tree_(tree), busy_(busyCursor)
    {
        commandsEnabled_ = false;
        if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
        tree_->setUpdatesEnabled(false);
    }
    // Runs when the scope ends, after all tree changes, so the tree paints once.
    ~TreeWork()
    {
        tree_->setUpdatesEnabled(true);
        tree_->repaint();
        if (busy_) QApplication::restoreOverrideCursor();
        commandsEnabled_ = was_;
    }

private:
    bool& commandsEnabled_;
    bool was_;
    QTreeWidget* tree_;
    bool busy_;
};

}  // namespace

FolderFillContext TMainForm::TreeFillContext() const
{
    return {State.CurrentFolder, State.UnzipAvailable};
}

const FolderTreeModel& TMainForm::FolderTreeNodes() const { return folderParts_->Model; }

FolderNode* TMainForm::SelectedTreeNode() const { return nodeOf(FolderTree->currentItem()); }

// IndexPath {1, 0} takes the top item's second child, then its first; an index past the children
// yields nullptr.
QTreeWidgetItem* TMainForm::TreeItemFor(const FolderNode* node) const
{
    // The tree mirrors the model child for child.
    QTreeWidgetItem* item = node ? FolderTree->topLevelItem(0) : nullptr;
    if (!item) return nullptr;
    for (const int index : node->IndexPath()) {
        item = item->child(index);
        if (!item) return nullptr;
    }
    return item;
}

// Items go before the model, since each item holds a pointer into the model's nodes.
void TMainForm::ClearFolderTree()
{
    const QSignalBlocker quiet(FolderTree);
    FolderTree->clear();
    folderParts_->Model.Clear();
}

void TMainForm::MirrorFolderTree(FolderNode* selected)
{
    const QSignalBlocker quiet(FolderTree);
    FolderTree->clear();
    FolderNode* root = folderParts_->Model.Root();
    if (!root) return;
    QTreeWidgetItem* top = makeItem(root);
    FolderTree->addTopLevelItem(top);
    applyExpanded(top);
    SelectTreeItem(selected);
}

// The caller passes the item that TreeItemFor found for node; the old children are freed and
// rebuilt from the model.
void TMainForm::MirrorChildren(QTreeWidgetItem* item, FolderNode* node)
{
    const QSignalBlocker quiet(FolderTree);
    qDeleteAll(item->takeChildren());
    for (const auto& child : node->Children) item->addChild(makeItem(child.get()));
    applyExpanded(item);
}

// Ancestors are opened in the model and in the widget, so a later mirror keeps them open.
void TMainForm::SelectTreeItem(FolderNode* node)
{
    QTreeWidgetItem* item = TreeItemFor(node);
    if (!item) return;
    const QSignalBlocker quiet(FolderTree);
    // A selected node is always visible: its branches open.
    for (FolderNode* up = node->Parent; up; up = up->Parent) up->Expanded = true;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    FolderTree->setCurrentItem(item);
    FolderTree->scrollToItem(item);
}

// Clears the tree, then rebuilds it up to CurrentFolder when photo folder n exists; when it is set
// but missing, the user is told and the setting and label are cleared. An n outside 1 to 3 or an
// unset path leaves the tree empty.
void TMainForm::ShowPhotoFolderTree(int n)
{
    ClearFolderTree();
    FolderTree->repaint();
    if (n < 1 || n > 3 || State.PhotoFolderPath[n].isEmpty()) return;
    if (isFolder(State.PhotoFolderPath[n])) {
        RebuildFolderTree(State.CurrentFolder);
        return;
    }
    ShowMessageLines({QStringLiteral("設定されているフォルダが見つかりませんでした。"),
                      QStringLiteral("このフォルダの設定を解除しました。")});
    State.PhotoFolderPath[n].clear();
    RefreshFolderLabels();
}

// Leaves the tree empty when the selected photo folder is unusable; RebuildTree fills the model
// down to path and returns the node reached, which becomes the selection.
void TMainForm::RebuildFolderTree(const QString& path)
{
    ClearFolderTree();
    FolderTree->repaint();
    if (!PhotoFolderUsable()) return;
    // Lives until the function returns, so the busy cursor stays and commands stay off through
    // MirrorFolderTree.
    const TreeWork work(State.CommandsEnabled, FolderTree, true);
    FolderNode* reached = RebuildTree(folderParts_->Model, State.PhotoFolderPath[State.PhotoFolderNo], path,
                                      TreeFillContext());
    MirrorFolderTree(reached);
    TreeExpandGuard = false;
}

// Fills the node's children from disk, mirrors them, and opens the node; the busy cursor shows
// only when path is not an existing folder.
void TMainForm::ExpandTreeNode(const QString& path, FolderNode* node)
{
    QTreeWidgetItem* item = TreeItemFor(node);
    if (!item) return;
    {
        const TreeWork work(State.CommandsEnabled, FolderTree, !isFolder(path));
        ExpandFolderNode(node, path, TreeFillContext());
        MirrorChildren(item, node);
        const QSignalBlocker quiet(FolderTree);
        // Under the blocker, so this expansion does not run TreeNodeToggled again.
        item->setExpanded(true);
    }
    TreeExpandGuard = false;
}

// When the photo folder is unusable, the strip is only greyed. A node whose path matches
// CurrentFolder, ignoring case, changes nothing, so selecting the current node again does not
// rebuild the list.
void TMainForm::SelectTreeFolder(FolderNode* node)
{
    if (!PhotoFolderUsable()) {
        GreyStripCells();
        return;
    }
    if (!node) return;
    const QString path = folderParts_->Model.NodeFolderPath(node);
    if (path.compare(State.CurrentFolder, Qt::CaseInsensitive) == 0) return;
    GreyStripCells();
    State.CurrentFolder = path;
    // A node the user has just opened keeps what it shows.
    if (!TreeExpandGuard) ExpandTreeNode(path, node);
    // The folder is remembered for this photo folder, starting again at position 1.
    State.FolderLastPath[State.PhotoFolderNo] = State.CurrentFolder;
    State.FolderPositions[State.PhotoFolderNo] = 1;
    BuildPhotoList(State);
    DrawStrip(+1, true);
}

// The expansion is written to the model even while commands are off, so later mirrors keep it;
// selecting the node follows only when commands are enabled.
void TMainForm::TreeNodeToggled(QTreeWidgetItem* item)
{
    DummyBtn->setFocus();
    FolderNode* node = nodeOf(item);
    if (node) node->Expanded = item->isExpanded();
    if (!State.CommandsEnabled || !node) return;
    // The press that opened the node must not fill it a second time.
    TreeExpandGuard = true;
    SelectTreeItem(node);
    SelectTreeFolder(node);
}

// setExpanded emits the expansion signal at once, so TreeNodeToggled has already set
// TreeExpandGuard when the check below runs; that check then consumes the guard and skips a second
// selection.
void TMainForm::TreeMousePress(QMouseEvent* event)
{
    DummyBtn->setFocus();
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* item = itemOnRow(FolderTree, at.y());
    const bool left = event->button() == Qt::LeftButton;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // The expand button, or a double click on a node with sub-folders.
    if (item && left && (onExpandButton(FolderTree, item, at) || (doubleClick && item->childCount() > 0)))
        item->setExpanded(!item->isExpanded());  // reported through TreeNodeToggled

    FolderTree->repaint();
    if (TreeExpandGuard) {
        TreeExpandGuard = false;
        return;
    }
    // Photo folder 0, the other folder, has an empty tree, so presses there do nothing.
    if (State.CommandsEnabled && State.PhotoFolderNo >= 1 && State.PhotoFolderNo <= 3 && item) {
        FolderNode* node = nodeOf(item);
        SelectTreeItem(node);
        SelectTreeFolder(node);
    }
    // The right button opens the folder menu (rename, delete, new folder) on
    // a real folder; its results are DeleteTreeFolder and MakeTreeFolder.
}

// Returns true only when the folder was removed. The top of the photo folder, compared ignoring
// case, is refused.
bool TMainForm::DeleteTreeFolder()
{
    const int n = State.PhotoFolderNo;
    if (n < 1 || n > 3) return false;
    if (State.CurrentFolder.compare(State.PhotoFolderPath[n], Qt::CaseInsensitive) == 0) {
        ShowMessageLines({QStringLiteral("ルートフォルダは削除できません。")});
        return false;
    }
    // rmdir: only an empty folder goes, and a link is never followed.
    if (!QDir().rmdir(State.CurrentFolder)) {
        ShowMessageLines({QStringLiteral("フォルダが空でないか"), QStringLiteral("もしくはハード的なエラーのため"),
                          QStringLiteral("フォルダを削除できませんでした。")});
        return false;
    }
    // The parent of the removed folder becomes current.
    State.CurrentFolder = parentFolder(State.CurrentFolder);
    // The removal changes the parent, which may be the watched folder, and this flags it so the
    // watcher ignores its own change.
    NoteOwnFolderChange(State.CurrentFolder);
    // Coming back to this photo folder must not look for the removed folder.
    State.FolderLastPath[n] = State.CurrentFolder;
    // Rebuilds the tree down to the parent from the updated CurrentFolder.
    ShowPhotoFolderTree(n);
    BuildPhotoList(State);
    State.FolderPositions[n] = State.CurrentPhoto;
    DrawStrip(+1, true);
    return true;
}

// Returns the new folder's path, or an empty string when no photo folder is selected, the name is
// taken, or mkdir fails. A dangling link counts as taken, because exists follows links while
// isSymLink does not.
QString TMainForm::MakeTreeFolder()
{
    const int n = State.PhotoFolderNo;
    if (n < 1 || n > 3) return {};
    const QString target = JoinFolderPath(State.CurrentFolder, NewFolderName);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        ShowMessageLines({QStringLiteral("フォルダ名「新しいフォルダ」が"), QStringLiteral("すでに存在していますので"),
                          QStringLiteral("新しいフォルダは作成できません。")});
        return {};
    }
    if (!QDir().mkdir(target)) {
        ShowMessageLines({QStringLiteral("ハード的なエラーが原因で"), QStringLiteral("新しいフォルダを作成できませんでした。")});
        return {};
    }
    // The change is in CurrentFolder, the new folder's parent; CurrentFolder itself stays the
    // same.
    NoteOwnFolderChange(State.CurrentFolder);
    // Rebuilds the tree so the new folder appears under CurrentFolder.
    ShowPhotoFolderTree(n);
    return target;
}

// Collapses the step's nodes in model and widget quietly, then selects the target; the guard is
// cleared so SelectTreeFolder fills the target's children.
void TMainForm::GoToFolderStep(const FolderStep& step)
{
    for (FolderNode* node : step.collapse) {
        node->Expanded = false;
        if (QTreeWidgetItem* item = TreeItemFor(node)) {
            const QSignalBlocker quiet(FolderTree);
            item->setExpanded(false);
        }
    }
    TreeExpandGuard = false;
    if (!step.target) return;
    SelectTreeItem(step.target);
    SelectTreeFolder(step.target);
}

// Steps from the selected node; nothing happens while commands are off or no photo folder is
// usable.
void TMainForm::NextFolder()
{
    DummyBtn->setFocus();
    if (!State.CommandsEnabled || !PhotoFolderUsable()) return;
    GoToFolderStep(NextFolderStep(SelectedTreeNode()));
}

void TMainForm::PreviousFolder()
{
    DummyBtn->setFocus();
    if (!State.CommandsEnabled || !PhotoFolderUsable()) return;
    GoToFolderStep(PreviousFolderStep(SelectedTreeNode()));
}
