/*
 * Carries out the two refresh commands: deleting the cached thumbnails of the displayed photo or
 * panes, or the whole cache folder of CurrentFolder, then rebuilding the list with BuildPhotoList
 * and storing CurrentPhoto as the selected folder's position. Paths come through ThumbCacheFile
 * and ThumbCacheFolder, so each lookup also starts a new cache epoch.
 */
#include "thumbnails/ThumbnailCommands.h"

#include "app/ViewerState.h"
#include "folders/PhotoList.h"
#include "platform/BusyHook.h"
#include "platform/DialogService.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

void deleteThumbnailOf(const ViewerState& state, const PhotoEditState& photo)
{
    // Rotation files are left alone: only the ".bmp" path from ThumbCacheFile is removed.
    if (photo.DisplayedPhoto.isEmpty() || photo.DisplayedFolderNo < 1) return;
    QFile::remove(ThumbCacheFile(state, photo.DisplayedFolderNo, photo.DisplayedFolder,
                                 photo.DisplayedPhoto));
}

int positionOf(const ViewerState& state, const QString& name)
{
    for (int i = 1; i <= state.PhotoCount; ++i)
        if (state.PhotoList[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return state.PhotoCount;  // gone: the last entry, or 0 for an empty list
}

QString lastComponent(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // Trailing slashes go first, so "/a/b/" gives "b".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Deletes the cache folder of CurrentFolder, never the numbered root itself
// nor anything a symbolic link points at.
void deleteFolderCache(const ViewerState& state)
{
    const int n = state.PhotoFolderNo;
    const QString root = ThumbCacheRoot(state.ThumbnailFolder, n);
    const QString folder =
        ThumbCacheFolder(state.ThumbnailFolder, state.PhotoFolderPath[n], n, state.CurrentFolder);
    // A cache folder outside root + "/", or one with a "/../" level, is left alone; the numbered
    // root itself fails the first test.
    if (!folder.startsWith(root + u'/') || folder.contains(QStringLiteral("/../"))) return;
    const QFileInfo info(folder);
    // A link is removed as a file, so its target is not walked into.
    if (info.isSymLink()) QFile::remove(folder);
    else if (info.isDir()) QDir(folder).removeRecursively();
}

}  // namespace

QStringList ThumbnailText::RefreshFolderQuestion(const QString& folder)
{
    return {QStringLiteral("現在選択しているフォルダ「") + lastComponent(folder) +
                QStringLiteral("」"),
            QStringLiteral("のサムネイル表示（キャッシュ）を全て更新します。"),
            QStringLiteral("写真の回転情報も初期化されます。")};
}

bool RefreshThumbnail(ViewerState& state)
{
    if (state.DisplayedPhoto.isEmpty()) ShowMessageLines(ThumbnailText::RefreshNeedsPhoto);
    // The name is taken before BuildPhotoList replaces the list, so the same photo can be found
    // again by name.
    const QString current = state.CurrentPhoto >= 1 && state.CurrentPhoto <= state.PhotoCount
                                ? state.PhotoList[state.CurrentPhoto].Name
                                : QString();
    if (state.PanoramaMode != 0) {
        for (int pane = 1; pane <= std::min(state.PaneCount, 4); ++pane) deleteThumbnailOf(state, state.PaneState[pane]);
    } else {
        // Outside panorama mode, the state's own displayed-photo fields name the thumbnail.
        deleteThumbnailOf(state, state);
    }
    BuildPhotoList(state);
    state.CurrentPhoto = positionOf(state, current);
    if (state.PhotoFolderNo > 0) state.FolderPositions[state.PhotoFolderNo] = state.CurrentPhoto;
    return true;
}

bool RefreshFolderThumbnails(ViewerState& state)
{
    if (!state.CommandsEnabled) return false;
    if (state.CurrentFolder.isEmpty()) {
        ShowMessageLines(ThumbnailText::RefreshFolderNeedsFolder);
        return false;
    }
    // Any answer other than 1 cancels before anything is deleted.
    if (AskConfirm(ThumbnailText::RefreshFolderQuestion(state.CurrentFolder)) != 1) return false;
    const BusyScope busy;
    if (state.PhotoFolderNo > 0) deleteFolderCache(state);
    BuildPhotoList(state);
    if (state.PhotoFolderNo > 0) state.FolderPositions[state.PhotoFolderNo] = state.CurrentPhoto;
    return true;
}
