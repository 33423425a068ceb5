#pragma once
// What the favourites window and the add dialog share: their favourites
// tree, its folder steps, and the folder dialogs run on it.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class FavoriteStore;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace FavoriteTree {

// The tree's look: read-only, folder images, no focus frame.
void Style(QTreeWidget* tree);
// Refills the tree: the root "お気に入り" and a node per folder line under
// its parent (the nearest one found), sorted, with `select` selected and
// expanded (the root when no line equals it).
void Build(QTreeWidget* tree, const QStringList& folders, const QString& select);
// Makes `item` the tree's current node without signals. When its path
// differs from `current`, current takes it and the node is expanded (unless
// the choice came from expanding or collapsing it); returns whether it changed.
bool Select(QTreeWidget* tree, QTreeWidgetItem* item, QString& current, bool fromExpand);
// The favourites folder path of a node; empty for the root.
QString PathOf(const QTreeWidgetItem* item);
// The folder steps of the keys and the wheel; null where there is none.
QTreeWidgetItem* NextFolder(QTreeWidgetItem* item);
QTreeWidgetItem* PreviousFolder(QTreeWidgetItem* item);

// Runs the folder dialog (mode 1 or 2) on `folder` at anchor and carries out
// its result: rename, delete (with loadedCount for the window's check) or a
// new folder named "新しいフォルダ" followed by the dialog again to name it.
// rebuild(select) is called after each change with the folder to select.
void RunFolderDialog(FavoriteStore& store, int mode, const QString& folder, const QPoint& anchor,
                     QWidget* parent, int loadedCount, const std::function<void(const QString&)>& rebuild);
// The create-folder dialog in `parent`, asked again after a duplicate; the
// new folder's path, or empty when cancelled.
QString AskAndMakeFolder(FavoriteStore& store, const QString& parentFolder, QWidget* parent);

}  // namespace FavoriteTree
