/*
 * Decides where a favourite's thumbnail is cached and fills that thumbnail in. A photo inside a
 * configured photo folder shares that folder's cache file through ThumbCachePath. Any other photo
 * gets a file under the thumbnail folder's "OK" subfolder, with one level per favourites-folder
 * level, each level made safe by safeLevel. LoadFavoriteThumbnail resolves that path, reads a kept
 * rotation and the cached image, and otherwise makes the thumbnail from the photo; it records
 * Failed so that a missing photo is not tried again on later loads. The last two functions derive
 * the labels drawn over a grid cell from the favourite's name.
 */
#include "favorites/FavoriteThumbs.h"

#include "app/ViewerState.h"
#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteStore.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbCacheRead.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A favourites folder or name as one safe level of a disk path: files may be
// edited by hand, and ".." or "/" must not lead out of the cache.
QString safeLevel(QString level)
{
    // Replacing "/" first means a level can never add a path step: "a/b" becomes "a_b".
    level.replace(u'/', u'_');
    // An empty, "." or ".." level gets a leading "_", so ".." becomes "_.." and names an ordinary
    // folder instead of the parent one.
    if (level.isEmpty() || level == u"." || level == u"..") level.prepend(u'_');
    return level;
}

QString ownCacheFolder(const QString& thumbnailFolder, const QString& folder)
{
    // Every favourites-own cache path starts below this fixed subfolder, and the root favourites
    // folder (empty) maps to it directly.
    QString path = QDir(thumbnailFolder).filePath(QStringLiteral("OK"));
    if (folder.isEmpty()) return path;
    for (const QString& level : folder.split(FavoritePath::Separator)) path += u'/' + safeLevel(level);
    return path;
}

}  // namespace

QString FavoriteOwnCacheFile(const QString& thumbnailFolder, const QString& folder, const QString& name)
{
    QString fileName = name;
    // The name is a single file level, so its slashes become "_" just as in folder levels.
    fileName.replace(u'/', u'_');
    return ownCacheFolder(thumbnailFolder, folder) + u'/' + ThumbCacheFileName(fileName);
}

int PhotoFolderHolding(const ViewerState& s, const QString& photoPath)
{
    // Photo folders 1 to 3 are checked in order, so when roots nest, the lowest-numbered match
    // wins.
    for (int n = 1; n <= 3; ++n) {
        const QString root = NormalisedPhotoFolder(s.PhotoFolderPath[n]);
        if (root.isEmpty()) continue;
        // At a folder boundary: photo folder /a/Pic does not hold /a/Pictures/x.jpg.
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        // The match ignores case, so root "c:/photos" holds "C:/Photos/x.jpg".
        if (photoPath.startsWith(prefix, Qt::CaseInsensitive)) return n;
    }
    return 0;
}

QString FavoriteThumbnailPath(const ViewerState& s, const QString& folder, const FavoriteEntry& entry)
{
    const QString own = FavoriteOwnCacheFile(s.ThumbnailFolder, folder, entry.Name);
    const QString ownFolder = own.left(own.lastIndexOf(u'/'));
    // The favourites folder is made even when the photo-folder cache ends up being used; it is
    // removed again below if it is empty.
    QDir().mkpath(ownFolder);
    const int n = PhotoFolderHolding(s, entry.PhotoPath);
    if (n == 0) return own;
    // This favourite's thumbnail now lives only in the photo folder's cache.
    QFile::remove(own);
    QDir().rmdir(ownFolder);  // only when empty
    const QFileInfo photo(entry.PhotoPath);
    // The photo folder's cache is keyed by the photo's own directory and file name, not by the
    // favourite's name.
    return ThumbCachePath(s, n, photo.absolutePath(), photo.fileName());
}

void LoadFavoriteThumbnail(const ViewerState& s, const QString& folder, FavoriteEntry& entry)
{
    // An entry with no name gets no thumbnail and stays unloaded.
    if (entry.Name.isEmpty()) return;
    const QString path = FavoriteThumbnailPath(s, folder, entry);
    // A stored rotation overrides entry.Rotation, and RotationKept tells the maker that one was
    // found.
    const std::optional<uint8_t> rotation = ReadThumbRotation(ThumbRotationPath(path));
    if (rotation) entry.Rotation = *rotation;
    if (!ReadCachedThumbnail(path, entry.Thumbnail)) {
        bool made = false;
        // While Failed stays set, the photo is not tried again and the entry goes straight to the
        // black image.
        if (!entry.Failed) {
            ThumbnailRequest request;
            request.PhotoPath = entry.PhotoPath;
            request.Rotation = entry.Rotation;
            request.RotationKept = rotation.has_value();
            request.FollowExif = s.FollowExifOrientation;
            request.CachePath = path;
            request.GlobalSharpness = s.GlobalSharpness;
            request.ZoomPixelLimit = s.ZoomPixelLimit;
            request.ShowBusyCursor = false;
            // The photo file must exist before MakeThumbnailOf runs; Failed records the outcome
            // either way.
            made = QFileInfo(entry.PhotoPath).isFile() && MakeThumbnailOf(request, entry.Thumbnail).Produced;
            entry.Failed = !made;
        }
        if (!made) entry.Thumbnail.SetSize(ThumbCache::Width, ThumbCache::Height);  // black
    }
    // Loaded is set even after a failure, so DrawGrid does not call this again for the entry.
    entry.Loaded = true;
}

QString FavoriteHoverName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.b.jpg" gives "a.b"; a name without a dot is returned whole.
    return dot < 0 ? name : name.left(dot);
}

QString FavoriteExtensionTag(const QString& name, const QString& photoPath)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    QString tag = extension;
    // Only a .kvo name takes its tag from the photo path. Photo "img_abc.jpg" has base "img_abc",
    // giving "abc.kvo". With no "_", lastIndexOf returns -1 and the +1 keeps the whole base.
    if (extension.compare(QLatin1String(".kvo"), Qt::CaseInsensitive) == 0) {
        const QString base = QFileInfo(photoPath).completeBaseName();
        tag = base.mid(base.lastIndexOf(u'_') + 1) + extension;
    }
    // A longer tag is cut to its first 12 characters.
    return tag.left(12);
}
