/*
 * Deleting is mutually recursive: DeleteTree removes files and links at once and empties a folder
 * through EmptyFolder before removing the folder itself.
 */
#include "platform/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool DeleteTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    const bool emptied = EmptyFolder(path);
    return QDir().rmdir(path) && emptied;
}

bool EmptyFolder(const QString& folder)
{
    const QDir dir(folder);
    bool ok = true;
    const auto names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Keeps going after a failure, so everything deletable goes.
    for (const QString& name : names) ok = DeleteTree(dir.filePath(name)) && ok;
    return ok;
}
