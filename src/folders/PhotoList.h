#pragma once
// Building the photo list of CurrentFolder and putting it in display order.

#include "app/ViewerState.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the list builder asks of its neighbours. Each is optional: the folder
// tree installs the watcher, the ZIP subsystem the archive listing.
struct PhotoListServices {
    // Point the folder watcher at folder (empty = nothing to watch).
    std::function<void(const QString& folder)> WatchFolder;
    // The file names directly inside a folder of a ZIP archive, in archive order.
    std::function<QStringList(const QString& archiveFolder)> ListArchiveFolder;
};
PhotoListServices& PhotoListHooks();

// Rebuilds PhotoList from CurrentFolder: clears the used entries (keeping
// their ThumbImage objects), lists the photo files, sorts them, sets
// CurrentPhoto to the first photo of the display order and re-finds
// DisplayedIndex. Also points the folder watcher.
void BuildPhotoList(ViewerState& state);

// Orders entries 1..PhotoCount by SortOrder and StripDirection.
void SortPhotoList(ViewerState& state);

// The folder the watcher should follow for the current selection.
QString FolderWatchTarget(const ViewerState& state);

namespace PhotoListText {
inline const QStringList TooManyPhotos = {
    QStringLiteral("フォルダ内に10000枚以上の写真があります。"),
    QStringLiteral("10000枚まで読み込めます。")};
}
