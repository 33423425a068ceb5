#pragma once
// Favourites folder paths and keys keep "\" as their separator: "a\b" is
// folder b in folder a; the key "a\b\IMG_0001.JPG" is the favourite
// IMG_0001.JPG in it, and a key without "\" lies in the root.

#include <QString>
#include <QStringList>

namespace FavoritePath {

inline constexpr QChar Separator = u'\\';
inline const QString RootCaption = QStringLiteral("お気に入り");

// The folder part of a key (before its last "\"), empty in the root.
QString FolderOf(const QString& key);
// The name part of a key (after its last "\").
QString NameOf(const QString& key);
// folder + "\" + name, or the name alone in the root.
QString Join(const QString& folder, const QString& name);
// The number of "\" in a folder path.
int Depth(const QString& folderPath);
// path equals folder or lies below it (exact comparison).
bool IsWithin(const QString& path, const QString& folder);
// path with its leading folder `from` replaced by `to`; path when it is
// not within `from`.
QString Moved(const QString& path, const QString& from, const QString& to);

// The folder a tree step back from `folder` selects: the previous sibling in
// the tree's order, else the parent (the root for a first top-level folder).
QString PreviousFolder(const QStringList& folders, const QString& folder);

}  // namespace FavoritePath
