#include "thumbnails/ThumbnailPrune.h"

#include "app/ViewerState.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <vector>

namespace {

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QFileInfoList entriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
}

bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

// Deletes a cache entry for good; a symbolic link goes, never its target.
void removeEntry(const QFileInfo& info)
{
    if (isRealFolder(info)) QDir(info.filePath()).removeRecursively();
    else QFile::remove(info.filePath());
}

// What a photo folder holds, looked up without regard to case.
class PhotoFolderListing {
public:
    explicit PhotoFolderListing(const QString& folder)
    {
        for (const QFileInfo& info : entriesOf(folder)) {
            if (info.isDir()) {
                folders_.insert(info.fileName().toLower(), info.fileName());
            } else {
                files_.insert(info.fileName().toLower());
                QString stem = ThumbCacheFileName(info.fileName());
                stem.chop(4);
                cacheStems_.insert(stem.toLower());
            }
        }
    }
    QString FolderNamed(const QString& name) const { return folders_.value(name.toLower()); }
    bool HasFile(const QString& name) const { return files_.contains(name.toLower()); }
    // Whether a cache file (".bmp" or ".dat") belongs to a file of this folder.
    bool OwnsCacheFile(const QString& cacheName) const
    {
        const QString lower = cacheName.toLower();
        if (!lower.endsWith(u".bmp") && !lower.endsWith(u".dat")) return false;
        return cacheStems_.contains(lower.left(lower.size() - 4));
    }

private:
    QHash<QString, QString> folders_;
    QSet<QString> files_;
    QSet<QString> cacheStems_;
};

struct CacheFolder {
    QString Cache, Photo;
};

// A cache sub-folder: followed when its photo folder exists, kept when that
// name is a file (an archive), else deleted. The cache makes no symbolic
// links: one found there is removed, never followed.
void visitSubFolder(const QFileInfo& info, const QString& photoFolder,
                    const PhotoFolderListing& listing, std::vector<CacheFolder>& work)
{
    if (info.isSymLink()) {
        QFile::remove(info.filePath());
        return;
    }
    const QString folder = listing.FolderNamed(info.fileName());
    if (!folder.isEmpty()) work.push_back({info.filePath(), joinPath(photoFolder, folder)});
    else if (!listing.HasFile(info.fileName())) removeEntry(info);
}

void pruneFolder(const CacheFolder& folder, std::vector<CacheFolder>& work)
{
    const PhotoFolderListing listing(folder.Photo);
    for (const QFileInfo& info : entriesOf(folder.Cache)) {
        if (isRealFolder(info)) {
            visitSubFolder(info, folder.Photo, listing, work);
        } else if (!listing.OwnsCacheFile(info.fileName())) {
            QFile::remove(info.filePath());
            QDir().rmdir(folder.Cache);  // only succeeds once it is empty
        }
    }
}

void pruneTree(const QString& cacheTop, const QString& photoTop)
{
    std::vector<CacheFolder> work;
    const PhotoFolderListing top(photoTop);
    for (const QFileInfo& info : entriesOf(cacheTop))
        if (isRealFolder(info) || info.isSymLink()) visitSubFolder(info, photoTop, top, work);
    while (!work.empty()) {
        const CacheFolder folder = work.back();
        work.pop_back();
        pruneFolder(folder, work);
    }
}

}  // namespace

void PruneCacheOfPhotoFolder(const QString& thumbnailFolder, int folderNo,
                             const QString& photoFolderPath)
{
    const QString root = ThumbCacheRoot(thumbnailFolder, folderNo);
    const QString name = PhotoFolderCacheName(photoFolderPath);
    const QString photoTop = NormalisedPhotoFolder(photoFolderPath);
    for (const QFileInfo& info : entriesOf(root)) {
        if (info.isSymLink()) QFile::remove(info.filePath());
        if (!isRealFolder(info)) continue;  // files of the root are not ours to judge
        if (name.isEmpty() || info.fileName().compare(name, Qt::CaseInsensitive) != 0)
            removeEntry(info);
        else if (QFileInfo(photoTop).isDir())
            pruneTree(info.filePath(), photoTop);
    }
}

bool PruneThumbnailCache(ViewerState& state, const QString& yearMonth)
{
    if (!(yearMonth > state.CachePruneMonth)) return false;
    for (int n = 1; n <= 3; ++n)
        PruneCacheOfPhotoFolder(state.ThumbnailFolder, n, state.PhotoFolderPath[n]);
    state.CachePruneMonth = yearMonth;
    return true;
}
