#include "thumbnails/ThumbCacheWrites.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <mutex>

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
    // The check and the rename happen under the lock: a change that starts
    // after the check waits until the file is in place, and then replaces or
    // deletes it as it would any other.
    const std::lock_guard guard(writeLock());
    if (epoch().load() != jobEpoch) return false;
    QDir().mkpath(QFileInfo(cachePath).path());
    return WriteFileAtomically(cachePath, bmp);
}
