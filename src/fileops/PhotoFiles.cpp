/*
 * Trashes, renames and moves photo files and keeps their thumbnail cache files in step. Each
 * photo's cache is a picture plus a rotation file, found through ThumbCacheFile for a photo folder
 * number; an empty result means there is no cache and nothing is carried. RenamePhotoFile can
 * record each completed rename in a RenameJournal, whose Undo reverses them newest first. The
 * message-line builders supply the failure texts that callers show.
 */
#include "fileops/PhotoFiles.h"

#include "app/ViewerState.h"
#include "fileops/Trash.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/FileMove.h"
#include "platform/NativeNames.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString folderOf(const QString& path) { return QFileInfo(path).path(); }
QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The cache picture and the rotation file of a photo, when photo folder n has a cache.
QStringList cacheFilesOf(const ViewerState& s, int folderNo, const QString& path)
{
    const QString picture = ThumbCacheFile(s, folderNo, folderOf(path), nameOf(path));
    // Without a cache picture there is no rotation file either.
    if (picture.isEmpty()) return {};
    return {picture, ThumbRotationPath(picture)};
}

void deleteCacheFile(const QString& cacheFile)
{
    if (!QFileInfo::exists(cacheFile)) return;
    QFile::remove(cacheFile);
    // rmdir removes the folder only when it is empty, so other cached photos keep it alive.
    QDir().rmdir(folderOf(cacheFile));  // only when nothing else is left in it
}

}  // namespace

bool RenameJournal::Undo()
{
    unrestored_.clear();
    // Each pair is renamed back from new to old, cache files before the photo; a failure is
    // collected and the rest still run.
    for (auto it = done_.rbegin(); it != done_.rend(); ++it)
        if (!RenameNoReplace(it->second, it->first)) unrestored_ << it->second;
    // The journal is emptied even when some renames failed, so a second Undo does nothing.
    done_.clear();
    return unrestored_.isEmpty();
}

bool RecycleFile(ViewerState& s, int folderNo, const QString& path)
{
    if (!MoveToTrash(path)) return false;
    // Cache files are deleted only after the photo has reached the trash.
    for (const QString& cacheFile : cacheFilesOf(s, folderNo, path)) deleteCacheFile(cacheFile);
    s.IgnoreNextFolderChange = true;
    return true;
}

QStringList RecycleFailedLines(const QString& name)
{
    return {QStringLiteral("ファイル「") + DisplayName(name) + QStringLiteral("」を"),
            QStringLiteral("ごみ箱へ移動できませんでした。"),
            QStringLiteral("（ごみ箱のない場所か、書き込みのできない場所です。"),
            QStringLiteral("　ファイルはそのまま残してあります）")};
}

QStringList RenameFailedLines()
{
    return {QStringLiteral("ファイル名の変更ができませんでした。"),
            QStringLiteral("（原因は、ファイル名に使えない記号「\\/:.;*?\"<>|」"),
            QStringLiteral("　が含まれたいたか、もしくは、CD-ROMなどのファイル"),
            QStringLiteral("　名を変更しようとしたなどが考えられます）")};
}

bool RenamePhotoFile(ViewerState& s, const QString& oldPath, const QString& newPath, bool report,
                     RenameJournal* journal)
{
    const QString existing = FindFileNoCase(folderOf(newPath), nameOf(newPath));
    // The file itself under another letter case is never "replaced".
    const bool itself = !existing.isEmpty() && QFileInfo(existing) == QFileInfo(oldPath);
    // Another file that already holds the name goes to the trash first; if that fails, nothing is
    // renamed.
    bool renamed = !itself && (existing.isEmpty() || MoveToTrash(existing));
    renamed = renamed && RenameNoReplace(oldPath, newPath);
    if (!renamed) {
        if (report) ShowMessageLines(RenameFailedLines());
        return false;
    }
    if (journal) journal->Record(oldPath, newPath);
    // Both the old and the new cache are looked up under DisplayedFolderNo.
    const QStringList oldCache = cacheFilesOf(s, s.DisplayedFolderNo, oldPath);
    const QStringList newCache = cacheFilesOf(s, s.DisplayedFolderNo, newPath);
    // Pairs picture with picture and rotation file with rotation file by position; a missing old
    // cache file is skipped.
    for (int i = 0; i < oldCache.size() && i < newCache.size(); ++i) {
        if (!QFileInfo::exists(oldCache[i])) continue;
        QFile::remove(newCache[i]);  // a stale picture of an earlier file of that name
        // A failed cache rename still leaves the photo rename reported as done.
        if (RenameNoReplace(oldCache[i], newCache[i]) && journal) journal->Record(oldCache[i], newCache[i]);
    }
    return true;
}

QStringList MoveFailedLines()
{
    return {QStringLiteral("ファイルを移動できませんでした。"),
            QStringLiteral("（原因は、表示中の写真のファイル名が変更されたか"),
            QStringLiteral("　削除された。または、移動先がCD-ROMだったなど"),
            QStringLiteral("　が考えられます）")};
}

bool MoveFileWithCache(ViewerState& s, int folderNo, const QString& source, const QString& destination,
                       bool report)
{
    const MoveOutcome moved = MoveFileNoReplace(source, destination);
    if (!moved.Moved) {
        if (report) ShowMessageLines(MoveFailedLines());
        return false;
    }
    // When the source stayed behind (copied but not deleted), the cache files are copied and the
    // originals are kept.
    CarryCacheFiles(s, folderNo, source, destination, moved.SourceRemoved);
    if (report && !moved.SourceRemoved) ShowMessageLines(SourceKeptLines(nameOf(source)));
    return true;
}

QStringList SourceKeptLines(const QString& name)
{
    return {QStringLiteral("ファイル「") + DisplayName(name) + QStringLiteral("」を移動先にコピーしましたが、"),
            QStringLiteral("元のファイルを削除できませんでした。"),
            QStringLiteral("（書き込みのできない場所です。"),
            QStringLiteral("　元のファイルもそのまま残してあります）")};
}

void CarryCacheFiles(ViewerState& s, int folderNo, const QString& source, const QString& destination,
                     bool sourceRemoved)
{
    const QStringList from = cacheFilesOf(s, folderNo, source);
    for (const QString& cacheFile : from) {
        if (!QFileInfo::exists(cacheFile)) continue;
        // The target cache uses the selected PhotoFolderNo, while the source cache was found under
        // folderNo.
        const QString picture =
            ThumbCachePath(s, s.PhotoFolderNo, folderOf(destination), nameOf(destination));
        if (picture.isEmpty()) continue;  // another folder keeps no cache
        // A cache file ending in .dat is taken as the rotation file and goes to the new picture's
        // rotation path; any other goes to the picture path.
        const QString target = cacheFile.endsWith(QStringLiteral(".dat")) ? ThumbRotationPath(picture) : picture;
        // An old cache file is deleted only after a successful copy and only when the source photo
        // was removed.
        if (QFile::copy(cacheFile, target) && sourceRemoved) deleteCacheFile(cacheFile);
    }
}
