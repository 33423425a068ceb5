/*
 * Builds and walks the in-memory tree of one photo folder. FolderTreeModel owns the root and turns
 * a node into a path by joining the node texts from the root down onto the photo folder.
 * RebuildTree resets the model, fills the top with FillFolderNode, then refills each node on the
 * way to the requested path with ExpandFolderNode, and sorts the whole tree. Filling lists every
 * entry of the first level and one level below each of them, but goes deeper only along the way to
 * CurrentFolder; links that point back to the folder or one of its ancestors are left out.
 * NextFolderStep and PreviousFolderStep plan a depth-first walk without touching the disk.
 */
#include "folders/FolderTree.h"

#include <QCollator>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

bool isDirectory(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path without a slash, or "/" itself, gives an empty result, which ends the upward loops in
    // leadsBackUp and ExistingArchiveOf; "/a" gives "/".
    if (slash < 0 || path == u"/") return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool isZipName(const QString& name) { return name.endsWith(u".zip", Qt::CaseInsensitive); }

struct FolderEntry {
    QString name;
    bool archive;
};

// A folder is identified by its device and inode. stat follows links, so a link and the folder it
// points to get the same identity; a failed stat or a non-folder gives nullopt.
std::optional<std::pair<dev_t, ino_t>> folderIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

// A link to folder itself or to a folder above it ("loop -> ." or
// "up -> ..") would make the tree, the next-folder walk and the cache go
// round forever: such a link is not shown.
bool leadsBackUp(const QString& folder, const QString& link)
{
    const auto target = folderIdentity(link);
    // A link whose target cannot be read as a folder is treated as leading back and is hidden.
    if (!target) return true;
    // Checks the folder itself and each of its parents up to "/". For example, link "/p/a/up"
    // pointing to "/p" matches when p is "/p".
    for (QString p = folder; !p.isEmpty(); p = parentFolder(p))
        if (folderIdentity(p) == target) return true;
    return false;
}

// The visible sub-folders of folder, and its .zip files when wanted. Dot
// folders (settings, caches) are hidden on this platform and stay out.
std::vector<FolderEntry> listFolder(const QString& folder, bool withArchives)
{
    std::vector<FolderEntry> entries;
    // Files are listed only when archives are wanted; any file that is not a .zip is then dropped
    // in the else branch.
    const QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot | (withArchives ? QDir::Files : QDir::Filters());
    QDirIterator it(folder, filter);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            // isDir follows links, so a link to a folder counts as a folder and is kept unless it
            // leads back up.
            if (!info.isSymLink() || !leadsBackUp(folder, info.filePath())) entries.push_back({info.fileName(), false});
        }
        else if (isZipName(info.fileName())) entries.push_back({info.fileName(), true});
    }
    return entries;
}

// The component of CurrentFolder directly below folder, if it lies there.
QString componentBelow(const QString& currentFolder, const QString& folder)
{
    // Example: folder "/p" and current folder "/p/a/b" give "a". The result is empty when the
    // current folder is folder itself or does not lie below it.
    return ComponentsBelow(folder, currentFolder).value(0);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

FolderNode* FolderNode::AddChild(const QString& text, bool archive)
{
    auto child = std::make_unique<FolderNode>();
    child->Text = text;
    child->Archive = archive;
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

int FolderNode::IndexInParent() const
{
    if (!Parent) return 0;
    const auto& siblings = Parent->Children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    // Gives -1 when the parent's list does not hold this node.
    return -1;
}

FolderNode* FolderNode::NextSibling() const
{
    if (!Parent) return nullptr;
    // IndexInParent searches the list each time, so each sibling step costs a pass over the
    // siblings.
    const size_t next = size_t(IndexInParent()) + 1;
    return next < Parent->Children.size() ? Parent->Children[next].get() : nullptr;
}

FolderNode* FolderNode::PreviousSibling() const
{
    if (!Parent) return nullptr;
    const int index = IndexInParent();
    return index > 0 ? Parent->Children[size_t(index) - 1].get() : nullptr;
}

FolderNode* FolderNode::FindChild(const QString& name) const
{
    for (const auto& child : Children)
        if (sameName(child->Text, name)) return child.get();
    return nullptr;
}

std::vector<int> FolderNode::IndexPath() const
{
    std::vector<int> path;
    // Each level pushes its own index, and the list is then reversed. For a node that is the
    // second child of the root's first child, the result is {0, 1}; for the root it is empty.
    for (const FolderNode* n = this; n->Parent; n = n->Parent) path.push_back(n->IndexInParent());
    std::reverse(path.begin(), path.end());
    return path;
}

void FolderTreeModel::Clear()
{
    root_.reset();
    photoFolder_.clear();
}

FolderNode* FolderTreeModel::Reset(const QString& photoFolder)
{
    photoFolder_ = photoFolder;
    root_ = std::make_unique<FolderNode>();
    root_->Text = RootNodeText(photoFolder);
    return root_.get();
}

QString FolderTreeModel::NodeFolderPath(const FolderNode* node) const
{
    QStringList texts;
    // The root adds no text, so it maps to the photo folder itself. With photo folder "/p", node
    // "b" under node "a" maps to "/p/a/b"; a node inside an archive maps to a path through the
    // .zip name.
    for (const FolderNode* n = node; n && n->Parent; n = n->Parent) texts.prepend(n->Text);
    QString path = photoFolder_;
    for (const QString& text : texts) path = JoinFolderPath(path, text);
    return path;
}

FolderNode* FolderTreeModel::NodeAt(const std::vector<int>& indexPath) const
{
    FolderNode* node = root_.get();
    for (int index : indexPath) {
        // A bad index at any depth gives nullptr instead of a node higher up.
        if (!node || index < 0 || size_t(index) >= node->Children.size()) return nullptr;
        node = node->Children[size_t(index)].get();
    }
    return node;
}

QString JoinFolderPath(const QString& folder, const QString& name)
{
    // "/" + "a" gives "/a"; "/p" + "a" gives "/p/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString RootNodeText(const QString& photoFolder)
{
    // "/" is returned whole; "/p/q" gives "q".
    if (photoFolder.endsWith(u'/')) return photoFolder;
    return photoFolder.mid(photoFolder.lastIndexOf(u'/') + 1);
}

bool FolderContains(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive)) return false;
    // The match must end at a "/", so "/p" contains "/p" and "/p/a" but not "/pa".
    return path.size() == folder.size() || folder.endsWith(u'/') || path.at(folder.size()) == u'/';
}

QStringList ComponentsBelow(const QString& folder, const QString& path)
{
    if (!FolderContains(folder, path)) return {};
    // "/p" and "/p/a/b" give "/a/b" after mid, which splits into "a" and "b"; empty parts from
    // doubled slashes are dropped.
    return path.mid(folder.size()).split(u'/', Qt::SkipEmptyParts);
}

QString ExistingArchiveOf(const QString& path)
{
    // The nearest path that exists, walking upward, decides the result: a folder means no archive,
    // and a file is returned. For example, "/p/x.zip/a/b" gives "/p/x.zip".
    for (QString p = path; !p.isEmpty(); p = parentFolder(p)) {
        const QFileInfo info(p);
        if (info.exists()) return info.isDir() ? QString() : p;
    }
    return {};
}

FolderNode* FillFolderNode(FolderNode* node, const QString& folder, const FolderFillContext& context)
{
    // When folder is not a real folder, the node is left untouched and returned as the result.
    if (!isDirectory(folder)) return node;
    struct Pending {
        FolderNode* node;
        QString folder;
    };
    FolderNode* result = node;
    std::vector<Pending> work;

    // The first level: every sub-folder, each to be filled in turn.
    const QString next = componentBelow(context.CurrentFolder, folder);
    for (const FolderEntry& entry : listFolder(folder, context.UnzipAvailable)) {
        FolderNode* child = node->AddChild(entry.name, entry.archive);
        if (!entry.archive) work.push_back({child, JoinFolderPath(folder, entry.name)});
        // The result moves to the first-level child on the way to CurrentFolder.
        if (!next.isEmpty() && sameName(entry.name, next)) result = child;
    }
    // Deeper: all sub-folders of a filled node, but only the one on the way
    // to CurrentFolder is filled further.
    while (!work.empty()) {
        // Works as a stack; the fill order does not matter, because callers sort afterward.
        const Pending m = work.back();
        work.pop_back();
        const QString below = componentBelow(context.CurrentFolder, m.folder);
        // Deeper levels never list files, so .zip nodes appear only directly below the folder
        // being filled.
        for (const FolderEntry& entry : listFolder(m.folder, false)) {
            FolderNode* child = m.node->AddChild(entry.name);
            // Every sub-folder is added, but only the one on the way to CurrentFolder is queued to
            // be filled further.
            if (below.isEmpty() || !sameName(entry.name, below)) continue;
            result = child;
            work.push_back({child, JoinFolderPath(m.folder, entry.name)});
        }
    }
    // An archive on the way to CurrentFolder is opened when its node is
    // expanded (RebuildTree does), so its check speaks once.
    return result;
}

void ExpandFolderNode(FolderNode* node, const QString& path, const FolderFillContext& context)
{
    // Old children are dropped first, so expanding again does not add duplicates.
    node->ClearChildren();
    if (isDirectory(path))
        FillFolderNode(node, path, context);
    else
        FillArchiveNode(node, path, context);
    // The whole subtree: the listing order of the disk means nothing.
    SortChildren(node, true);
    node->Expanded = true;
}

FolderNode* RebuildTree(FolderTreeModel& model, const QString& photoFolder, const QString& path,
                        const FolderFillContext& context)
{
    FolderNode* root = model.Reset(photoFolder);
    // The node that FillFolderNode returns is not used; the walk below looks up each path
    // component with FindChild instead.
    FillFolderNode(root, photoFolder, context);
    FolderNode* reached = root;
    for (const QString& component : ComponentsBelow(photoFolder, path)) {
        FolderNode* child = reached->FindChild(component);
        // A component missing from the tree stops the walk, and the deepest node found becomes the
        // result.
        if (!child) break;
        // Each node on the way is refilled in full, which also opens archives through
        // FillArchiveNode.
        ExpandFolderNode(child, model.NodeFolderPath(child), context);
        reached = child;
    }
    SortChildren(root, true);
    // The node reached is shown open, and so is the way to it.
    for (FolderNode* n = reached; n; n = n->Parent) n->Expanded = true;
    return reached;
}

void SortChildren(FolderNode* node, bool recursive)
{
    // Built once, on the first call. Numeric mode is off, so "img10" sorts before "img9"; the
    // stable sort keeps disk order for texts that compare equal.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    std::stable_sort(node->Children.begin(), node->Children.end(),
                     [](const auto& a, const auto& b) { return collator.compare(a->Text, b->Text) < 0; });
    if (!recursive) return;
    for (const auto& child : node->Children) SortChildren(child.get(), true);
}

FolderStep NextFolderStep(FolderNode* selected)
{
    FolderStep step;
    if (!selected) return step;
    // Goes depth-first: the first child comes next when there is one. A root without children
    // gives no step.
    if (FolderNode* child = selected->FirstChild()) {
        step.target = child;
        return step;
    }
    if (selected->IsRoot()) return step;
    if (FolderNode* sibling = selected->NextSibling()) {
        step.target = sibling;
        return step;
    }
    // The last leaf of a branch: climb until a branch continues, closing
    // the branches left behind; past the last one the walk ends on the root.
    for (FolderNode* up = selected->Parent;; up = up->Parent) {
        if (up->IsRoot()) {
            step.target = up;
            return step;
        }
        step.collapse.push_back(up);
        if (FolderNode* sibling = up->NextSibling()) {
            step.target = sibling;
            return step;
        }
    }
}

FolderStep PreviousFolderStep(FolderNode* selected)
{
    FolderStep step;
    if (!selected || selected->IsRoot()) return step;
    if (FolderNode* sibling = selected->PreviousSibling()) {
        step.target = sibling;
        // Moves to the previous sibling itself, not to its last descendant, and closes the node it
        // leaves.
        step.collapse.push_back(selected);
        return step;
    }
    step.target = selected->Parent;
    return step;
}
