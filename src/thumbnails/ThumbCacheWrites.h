#pragma once
// Thumbnails made on worker threads are written to the cache while the user
// goes on working: rotating, renaming, deleting or refreshing a photo changes
// its cache files at the same time. Every such change looks its cache files
// up through ThumbCacheFolder (ThumbCacheFile, ThumbCachePath) or
// RememberThumbRotation, and that look-up starts a new cache epoch. A worker
// writes its thumbnail only when no epoch began since its job was queued, so
// a thumbnail made from a rotation or a name that has just changed is never
// stored.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The epoch now; a job keeps the epoch it was queued in.
uint64_t ThumbCacheEpoch();
// Starts a new epoch; waits for a write in progress to end first, so that
// once this returns no older job writes anything.
void ThumbCacheChanging();
// Writes the cache file atomically (temporary file + rename) when `epoch` is
// still the current one; false when it is not, or the write failed.
bool SaveThumbnailIfCurrent(const QString& cachePath, const QByteArray& bmp, uint64_t epoch);
