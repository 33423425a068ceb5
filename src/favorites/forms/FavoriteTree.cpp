/*
 * Helpers for the folder tree that the favourites window and the add dialog share. Build turns the
 * store's folder lines into nodes under a single root, and each node keeps its full folder path
 * under PathRole, which PathOf reads back. Select, NextFolder and PreviousFolder move the current
 * node and report a path change to the caller. RunFolderDialog and AskAndMakeFolder drive the
 * folder dialogs, apply their results to FavoriteStore, and hand back the folder to select so the
 * caller can rebuild the tree.
 */
#include "favorites/forms/FavoriteTree.h"

#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteStore.h"
#include "fileops/forms/Folder.h"
#include "platform/forms/Fonts.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace FavoriteTree {

namespace {

// Each node carries its full folder path under this role; the root stores an empty string.
constexpr int PathRole = Qt::UserRole;

QIcon folderIcon()
{
    // Built once on first use and shared by every node; it needs the application style, so it can
    // only be built once a QApplication exists.
    static const QIcon icon = [] {
        QIcon made;
        QStyle* style = QApplication::style();
        made.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16), QIcon::Normal);
        // The Selected mode shows the open-folder image, so the current folder is drawn open.
        made.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
        return made;
    }();
    return icon;
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, const QString& text)
{
    // Children are matched by their displayed text, and the first match wins when two children
    // share a name.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
}

QTreeWidgetItem* sibling(QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    // The root has no parent here, so it has no siblings.
    if (!parent) return nullptr;
    // step is +1 or -1; an index out of range gives null.
    const int at = parent->indexOfChild(item) + step;
    return at >= 0 && at < parent->childCount() ? parent->child(at) : nullptr;
}

}  // namespace

void Style(QTreeWidget* tree)
{
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setFont(UiFont(12));
    tree->setIndentation(14);
    // The style draws the expand arrows in the window text colour, which the
    // green dialogs make white: on the tree's white ground they vanished.
    QPalette palette = tree->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    tree->setPalette(palette);
}

void Build(QTreeWidget* tree, const QStringList& folders, const QString& select)
{
    // Updates are held off while every node is remade, so the tree repaints only once.
    tree->setUpdatesEnabled(false);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {FavoritePath::RootCaption});
    root->setIcon(0, folderIcon());
    root->setData(0, PathRole, QString());
    QTreeWidgetItem* chosen = root;
    // Each level is looked up among nodes already built. A level with no node is skipped and the
    // search goes on from the same parent, so a line whose parent line is missing or comes later
    // lands under the nearest ancestor found.
    for (const QString& line : folders) {
        if (line.isEmpty()) continue;
        QStringList levels = line.split(FavoritePath::Separator);
        const QString last = levels.takeLast();
        QTreeWidgetItem* parent = root;
        for (const QString& level : levels)
            if (QTreeWidgetItem* child = childNamed(parent, level)) parent = child;
        auto* item = new QTreeWidgetItem(parent, {last});
        item->setIcon(0, folderIcon());
        item->setData(0, PathRole, line);
        if (line == select) chosen = item;
    }
    // Sorting after all insertions orders every level by text; the root is the only top-level
    // item.
    tree->sortItems(0, Qt::AscendingOrder);
    tree->setCurrentItem(chosen);
    chosen->setExpanded(true);
    // Every ancestor is opened as well, so the chosen node is visible.
    for (QTreeWidgetItem* up = chosen->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->scrollToItem(chosen);
    tree->setUpdatesEnabled(true);
}

bool Select(QTreeWidget* tree, QTreeWidgetItem* item, QString& current, bool fromExpand)
{
    // Signals are blocked so that setCurrentItem does not call back into the caller's expand or
    // current-item handlers.
    const QSignalBlocker quiet(tree);
    tree->setCurrentItem(item);
    const QString path = PathOf(item);
    // Picking the folder that is already current changes nothing and returns false, so callers
    // skip reloading.
    if (path == current) return false;
    current = path;
    if (!fromExpand) item->setExpanded(true);
    return true;
}

// A null item gives an empty path, the same as the root.
QString PathOf(const QTreeWidgetItem* item) { return item ? item->data(0, PathRole).toString() : QString(); }

QTreeWidgetItem* NextFolder(QTreeWidgetItem* item)
{
    if (!item) return nullptr;
    // Depth-first order: first child, then next sibling, then the next sibling of the nearest
    // ancestor that has one.
    if (item->childCount() > 0) return item->child(0);
    if (QTreeWidgetItem* next = sibling(item, 1)) return next;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        // Each ancestor left behind is collapsed on the way up.
        up->setExpanded(false);
        if (QTreeWidgetItem* next = sibling(up, 1)) return next;
        // After the last folder in the tree, the step wraps back to the root.
        if (!up->parent()) return up;  // back to the root
    }
    return nullptr;
}

QTreeWidgetItem* PreviousFolder(QTreeWidgetItem* item)
{
    // The root has no parent, so it has no previous folder.
    if (!item || !item->parent()) return nullptr;
    item->setExpanded(false);
    // The step goes to the previous sibling itself, not to its last descendant, and otherwise to
    // the parent.
    if (QTreeWidgetItem* previous = sibling(item, -1)) return previous;
    return item->parent();
}

void RunFolderDialog(FavoriteStore& store, int mode, const QString& folder, const QPoint& anchor, QWidget* parent,
                     int loadedCount, const std::function<void(const QString&)>& rebuild)
{
    // The dialog is kept within the main window's frame; the rect is empty when there is no parent
    // window.
    const QRect bounds = parent && parent->window() ? parent->window()->frameGeometry() : QRect();
    auto dialogOn = [&](const QString& path, bool withButtons) {
        TFolderForm dialog(
            path, withButtons, anchor, bounds,
            [&store, &rebuild, path](const QString& typed) {
                QString renamed;
                // The callback reports whether the store took the typed name, and the tree is
                // rebuilt only when the path actually changed.
                if (!store.RenameFolder(path, typed, &renamed)) return false;
                if (renamed != path) rebuild(renamed);
                return true;
            },
            parent);
        dialog.UseFavoritesFolder(mode, path);
        return dialog.exec();
    };
    switch (dialogOn(folder, true)) {
    case TFolderForm::DeleteResult: {
        QString previous;
        const auto origin = mode == TFolderForm::AddDialogFolder ? FavoriteStore::DeleteOrigin::AddDialog
                                                                 : FavoriteStore::DeleteOrigin::Window;
        // After a delete, the tree is rebuilt on the folder the store reports in previous.
        if (store.DeleteFolder(folder, origin, loadedCount, &previous)) rebuild(previous);
        break;
    }
    case TFolderForm::NewFolderResult: {
        QString made;
        // The new folder gets a fixed default name under `folder`, and made receives its path.
        if (!store.MakeFolder(folder, QStringLiteral("新しいフォルダ"), FavoriteStore::MakeOrigin::NewFolderButton, &made))
            break;
        rebuild(made);
        // A second run without buttons lets the user rename the folder just made; only its rename
        // callback acts on the result.
        dialogOn(made, false);
        break;
    }
    default: break;
    }
}

QString AskAndMakeFolder(FavoriteStore& store, const QString& parentFolder, QWidget* parent)
{
    // Loops until a folder is made or the dialog is cancelled; when MakeFolder fails, for example
    // on a duplicate name, a fresh dialog is shown.
    for (;;) {
        TMakeFolderForm dialog(parent);
        if (dialog.exec() != QDialog::Accepted) return {};
        QString made;
        if (store.MakeFolder(parentFolder, dialog.Name(), FavoriteStore::MakeOrigin::CreateDialog, &made)) return made;
    }
}

}  // namespace FavoriteTree
