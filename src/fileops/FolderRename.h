#pragma once
// Renaming a folder of the photo folder tree on disk, and bringing along
// everything that points into it: the folder shown, the folders remembered
// per photo folder, the photo folders themselves, the displayed photo's
// folder and the folder's thumbnail cache.

#include <QString>
#include <QStringList>
#include <functional>

struct ViewerState;

// What a folder rename asks of the rest of the program; each may be empty.
struct FolderRenameHooks {
    std::function<void()> SaveSettings;
    std::function<void()> RebuildTree;
    // The favourites' photo paths below the folder, once favourites exist.
    std::function<void(const QString& oldPath, const QString& newPath)> RewriteFavoritePaths;
};

// Why a typed folder name is refused; empty when it may be used.
QStringList RejectedFolderNameLines(const QString& typed);

// Renames folder oldPath to typed (in the same parent). True when the
// dialog may close (renamed, or the name unchanged); false after a refusal
// message (invalid name, an existing folder of that name in any letter
// case, a failed rename), which keeps the dialog open.
bool RenameDiskFolder(ViewerState& state, const QString& oldPath, const QString& typed,
                      const FolderRenameHooks& hooks);

// path with its leading folder oldPath replaced by newPath (compared without
// regard to case, at a "/"); path itself when it does not lie in oldPath.
QString MovedPath(const QString& path, const QString& oldPath, const QString& newPath);
