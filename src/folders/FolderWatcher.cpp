#include "folders/FolderWatcher.h"

#include <QFileInfo>

FolderWatcher::FolderWatcher(std::function<void()> changed) : changed_(std::move(changed))
{
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    // Copying many files gives many notifications: report once they stop.
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
                     [this] { settle_.start(); });
    QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] {
        // A folder that was removed and made again is no longer watched.
        if (!folder_.isEmpty() && !watcher_.directories().contains(folder_) && QFileInfo(folder_).isDir())
            watcher_.addPath(folder_);
        if (changed_) changed_();
    });
}

void FolderWatcher::Retry() { settle_.start(); }

void FolderWatcher::Watch(const QString& folder)
{
    if (folder == folder_ && (folder.isEmpty() || watcher_.directories().contains(folder))) return;
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    folder_ = folder;
    if (QFileInfo(folder).isDir()) watcher_.addPath(folder);
}
