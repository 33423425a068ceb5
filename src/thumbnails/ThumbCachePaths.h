#pragma once
// Where the thumbnail cache keeps a photo's thumbnail (".bmp") and its
// remembered rotation (".dat"): below ThumbnailFolder, in a numbered root per
// photo folder ("01", "02", "03") and a folder tree that mirrors the photo
// folder's, starting with the photo folder's own name.
//
//   photo folder 1 = /home/a/My Pictures, photo /home/a/My Pictures/2004/IMG_0001.JPG
//   -> ThumbnailFolder/01/My Pictures/2004/IMG_0001_JPG.bmp (and IMG_0001_JPG.dat)
//
// The root folder "/" as a photo folder is named "：" in the cache, as a bare
// drive is on systems with drive letters.

#include <QString>

#include <cstdint>
#include <optional>

struct ViewerState;

namespace ThumbCache {
inline constexpr int Width = 80;
inline constexpr int Height = 60;
}  // namespace ThumbCache

// The photo folder path as the cache sees it: without a trailing "/" (the
// root stays "/").
QString NormalisedPhotoFolder(const QString& photoFolderPath);

// The name the photo folder's cache tree starts with: its last path
// component, "：" for the root, empty when no photo folder is set.
QString PhotoFolderCacheName(const QString& photoFolderPath);

// The numbered cache root of photo folder n (1..3).
QString ThumbCacheRoot(const QString& thumbnailFolder, int folderNo);

// The cache folder of `folder` seen from photo folder n. Not created.
QString ThumbCacheFolder(const QString& thumbnailFolder, const QString& photoFolderPath,
                         int folderNo, const QString& folder);

// "IMG_0001.JPG" -> "IMG_0001_JPG.bmp"; a companion "a_jpg-002.kvo" -> "a_jpg-002_kvo.bmp".
QString ThumbCacheFileName(const QString& photoName);

// The cache file of photo `name` in `folder`, seen from photo folder n of the
// state, without touching the disk (empty for n outside 1..3).
QString ThumbCacheFile(const ViewerState& state, int folderNo, const QString& folder,
                       const QString& name);
// The same, creating the cache folder with all missing levels.
QString ThumbCachePath(const ViewerState& state, int folderNo, const QString& folder,
                       const QString& name);

// The rotation file beside a cache file: ".bmp" becomes ".dat".
QString ThumbRotationPath(const QString& cachePath);

// The rotation a rotation file remembers (1, 2 or 255); nothing when there is
// no readable file. A value that is no rotation reads as 0.
std::optional<uint8_t> ReadThumbRotation(const QString& rotationPath);

// What the rotation commands do to the cache when a photo's rotation changes:
// the thumbnail file is deleted (it shows the old rotation) and the rotation
// file is written, or deleted when the rotation is back to 0. False when the
// rotation file could not be written.
bool RememberThumbRotation(const QString& cachePath, uint8_t rotation);
// The same where 0 is a rotation of its own too (a photo the camera
// recorded turned, shown as decoded): nullopt deletes the rotation file.
bool RememberThumbRotation(const QString& cachePath, std::optional<uint8_t> rotation);
