/*
 * Builds the thumbnail cache's paths: a numbered root per photo folder, a mirrored folder tree
 * beneath it, and per photo a ".bmp" thumbnail with a ".dat" rotation file beside it.
 * ThumbCacheFolder and RememberThumbRotation call ThumbCacheChanging before returning or touching
 * files, so a folder lookup or a rotation change starts a new cache epoch. ThumbCacheFile only
 * computes a path; ThumbCachePath also creates the folders.
 */
#include "thumbnails/ThumbCachePaths.h"

#include "app/ViewerState.h"
#include "platform/TextFile.h"
#include "thumbnails/ThumbCacheWrites.h"

#include <QDir>
#include <QFile>

namespace {

const QString RootCacheName = QStringLiteral("：");

QString lastComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// Joins folder levels with exactly one "/" between them.
QString joinPath(const QString& folder, const QString& relative)
{
    QString rel = relative;
    while (rel.startsWith(u'/')) rel.remove(0, 1);
    // Leading slashes are dropped first, so joinPath("/t/", "/01") gives "/t/01", and an empty
    // relative part gives the folder unchanged.
    if (rel.isEmpty()) return folder;
    return folder.endsWith(u'/') ? folder + rel : folder + u'/' + rel;
}

// The part of `folder` the cache mirrors: the photo folder's cache name and
// the folder's path below the photo folder. A folder that does not lie below
// the photo folder is mirrored from the first occurrence of the photo
// folder's name onwards, or whole.
QString mirroredPart(const QString& photoFolderPath, const QString& folder)
{
    const QString root = NormalisedPhotoFolder(photoFolderPath);
    const QString name = PhotoFolderCacheName(photoFolderPath);
    if (root == u"/" && folder.startsWith(u'/')) return folder == u"/" ? name : name + folder;
    if (!root.isEmpty()) {
        if (folder.compare(root, Qt::CaseInsensitive) == 0) return name;
        // The "/" after root keeps "/a/Pics2" from counting as below "/a/Pics"; "/A/Pics/2004"
        // under "/a/Pics" gives "Pics/2004".
        if (folder.startsWith(root + u'/', Qt::CaseInsensitive))
            return name + folder.mid(root.size());
    }
    // This search is case-sensitive, unlike the checks above; an empty cache name or no match
    // mirrors the folder whole.
    const qsizetype at = name.isEmpty() ? -1 : folder.indexOf(name);
    return at < 0 ? folder : folder.mid(at);
}

uint8_t validRotation(int value)
{
    const uint8_t code = uint8_t(value & 0xFF);  // "-1" and "255" both mean left 90
    // Any other code, 0 included, reads as no rotation.
    return code == 1 || code == 2 || code == 255 ? code : 0;
}

}  // namespace

QString NormalisedPhotoFolder(const QString& photoFolderPath)
{
    QString path = photoFolderPath;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

QString PhotoFolderCacheName(const QString& photoFolderPath)
{
    const QString path = NormalisedPhotoFolder(photoFolderPath);
    if (path == u"/") return RootCacheName;
    return lastComponent(path);
}

QString ThumbCacheRoot(const QString& thumbnailFolder, int folderNo)
{
    // Folder 1 gives "01"; a number of two or more digits is used as it is.
    return joinPath(thumbnailFolder, QStringLiteral("%1").arg(folderNo, 2, 10, QChar(u'0')));
}

QString ThumbCacheFolder(const QString& thumbnailFolder, const QString& photoFolderPath,
                         int folderNo, const QString& folder)
{
    ThumbCacheChanging();  // whoever looks a cache folder up may change it next
    return joinPath(ThumbCacheRoot(thumbnailFolder, folderNo), mirroredPart(photoFolderPath, folder));
}

QString ThumbCacheFileName(const QString& photoName)
{
    const qsizetype dot = photoName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? photoName : photoName.left(dot);
    const QString extension = dot < 0 ? QString() : photoName.mid(dot + 1);
    // A name without a dot keeps an empty extension: "notes" becomes "notes_.bmp".
    return stem + u'_' + extension + QStringLiteral(".bmp");
}

QString ThumbCacheFile(const ViewerState& state, int folderNo, const QString& folder,
                       const QString& name)
{
    if (folderNo < 1 || folderNo > 3) return {};
    return ThumbCacheFolder(state.ThumbnailFolder, state.PhotoFolderPath[folderNo], folderNo,
                            folder) +
           u'/' + ThumbCacheFileName(name);
}

QString ThumbCachePath(const ViewerState& state, int folderNo, const QString& folder,
                       const QString& name)
{
    const QString path = ThumbCacheFile(state, folderNo, folder, name);
    if (!path.isEmpty()) QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    return path;
}

QString ThumbRotationPath(const QString& cachePath)
{
    return cachePath.left(cachePath.size() - 4) + QStringLiteral(".dat");
}

std::optional<uint8_t> ReadThumbRotation(const QString& rotationPath)
{
    bool ok = false;
    const QStringList lines = TextFile::ReadLines(rotationPath, &ok);
    if (!ok) return std::nullopt;
    // The rotation sits on the second line; a missing line, or text that is no number, reads as 0.
    return validRotation(lines.size() > 1 ? lines[1].trimmed().toInt() : 0);
}

bool RememberThumbRotation(const QString& cachePath, uint8_t rotation)
{
    return RememberThumbRotation(cachePath, rotation == 0 ? std::nullopt : std::optional(rotation));
}

bool RememberThumbRotation(const QString& cachePath, std::optional<uint8_t> rotation)
{
    // The epoch starts before any file changes, so a worker queued earlier cannot put back a
    // thumbnail with the old rotation.
    ThumbCacheChanging();
    QFile::remove(cachePath);
    const QString rotationPath = ThumbRotationPath(cachePath);
    if (!rotation) {
        QFile::remove(rotationPath);
        return true;
    }
    // The thumbnail stays deleted; only the folder of the rotation file is created.
    QDir().mkpath(cachePath.left(cachePath.lastIndexOf(u'/')));
    return TextFile::WriteLines(rotationPath,
                                {QStringLiteral("100"), QString::number(int(*rotation))});
}
