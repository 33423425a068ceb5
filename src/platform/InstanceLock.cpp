/*
 * Holds one QLockFile per object; whoever first finds it free takes it without waiting.
 */
#include "platform/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

InstanceLock::InstanceLock(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
{
    lock_->setStaleLockTime(0);  // only a dead owner makes it stale
}

bool InstanceLock::OtherInstanceRunning()
{
    // A lock already held here is this instance's own, not another's.
    if (lock_->isLocked()) return false;
    return !lock_->tryLock(0);
}

QString InstanceLock::DefaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/Kuvolia.lock");
}
