#pragma once
// Watches one folder (not its sub-folders) for added, removed, renamed or
// changed entries, and reports once, one second after the last change.

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <functional>

class FolderWatcher {
public:
    static constexpr int DefaultSettleMilliseconds = 1000;
    // How long the folder must stay quiet before the change is reported;
    // tests shorten it for watchers made afterwards.
    static inline int SettleMilliseconds = DefaultSettleMilliseconds;

    explicit FolderWatcher(std::function<void()> changed);
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Follows folder from now on; empty stops watching.
    void Watch(const QString& folder);
    const QString& Folder() const { return folder_; }
    // Reports again one second from now (the change could not be handled yet).
    void Retry();

private:
    std::function<void()> changed_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString folder_;
};
