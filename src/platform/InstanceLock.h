#pragma once
// The single-instance test: the first running viewer holds a lock file for
// its whole lifetime. A lock left by a crashed process counts as free.

#include <QLockFile>
#include <QString>
#include <memory>

class InstanceLock {
public:
    explicit InstanceLock(const QString& lockPath = DefaultPath());

    // True when another running instance holds the lock. When the lock is
    // free this instance takes it and keeps it.
    bool OtherInstanceRunning();

    static QString DefaultPath();

private:
    std::unique_ptr<QLockFile> lock_;
};
