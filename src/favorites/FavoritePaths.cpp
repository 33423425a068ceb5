/*
 * Splits, joins and relocates favourite keys and folder paths by plain string work on the
 * backslash separator, and finds the folder to select after a deletion.
 */
#include "favorites/FavoritePaths.h"

namespace FavoritePath {

QString FolderOf(const QString& key)
{
    const qsizetype at = key.lastIndexOf(Separator);
    return at < 0 ? QString() : key.left(at);
}

QString NameOf(const QString& key) { return key.mid(key.lastIndexOf(Separator) + 1); }

QString Join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + Separator + name;
}

int Depth(const QString& folderPath) { return int(folderPath.count(Separator)); }

bool IsWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + Separator);
}

QString Moved(const QString& path, const QString& from, const QString& to)
{
    // Example: Moved("a\b\c", "a\b", "x") gives "x\c", while "a\bc" is left alone because IsWithin
    // needs the separator after the prefix.
    return IsWithin(path, from) ? to + path.mid(from.size()) : path;
}

QString PreviousFolder(const QStringList& folders, const QString& folder)
{
    const QString parent = FolderOf(folder);
    const QString name = NameOf(folder);
    QString previous;  // the sibling just before, in the tree's plain text order
    for (const QString& line : folders) {
        if (FolderOf(line) != parent || line == folder) continue;
        const QString sibling = NameOf(line);
        // Keeps the greatest sibling name that is still below `name`, using plain QString ordering
        // rather than collation; with no such sibling the parent is returned.
        if (sibling < name && (previous.isNull() || previous < sibling)) previous = sibling;
    }
    return previous.isNull() ? parent : Join(parent, previous);
}

}  // namespace FavoritePath
