#include "thumbnails/ThumbCacheWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace {

std::mutex& writeLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<uint64_t>& epoch()
{
    static std::atomic<uint64_t> value{1};
    return value;
}

}  // namespace

uint64_t ThumbCacheEpoch() { return epoch().load(); }

void ThumbCacheChanging()
{
    const std::lock_guard guard(writeLock());
    epoch().fetch_add(1);
}

bool SaveThumbnailIfCurrent(const QString& cachePath, const QByteArray& bmp, uint64_t jobEpoch)
{
    if (epoch().load() != jobEpoch) return false;
    // The bytes reach the disk outside the lock: the window thread, which
    // takes it to rotate or rename, then never waits for a slow disk.
    QDir().mkpath(QFileInfo(cachePath).path());
    QTemporaryFile temp(cachePath + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bmp) != bmp.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        return false;
    temp.close();
    // The check and the rename happen under the lock: a change that starts
    // after the check waits until the file is in place, and then replaces or
    // deletes it as it would any other. A stale one is never put in place.
    const std::lock_guard guard(writeLock());
    if (epoch().load() != jobEpoch) return false;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(cachePath).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}
