#pragma once
// The two refresh commands of the thumbnail cache. They work on the shared
// state and the cache; the strip itself belongs to the main window, so each
// returns whether the strip must now be drawn again (direction +1, with the
// cursor refreshed).

#include <QStringList>

struct ViewerState;

// "この写真のサムネイルを更新" (F5): deletes the thumbnail file of the
// displayed photo (of every pane in a panorama mode), keeping rotation files,
// rebuilds the list and stays on the same photo.
bool RefreshThumbnail(ViewerState& state);

// "選択中フォルダのサムネイルを全て更新": after confirmation, deletes the cache
// folder of CurrentFolder with everything in it (rotation files and the
// caches of sub-folders too) and rebuilds the list.
bool RefreshFolderThumbnails(ViewerState& state);

namespace ThumbnailText {
inline const QStringList RefreshNeedsPhoto = {
    QStringLiteral("このメニューは、現在表示されている写真の"),
    QStringLiteral("サムネイル表示を更新するときに使います。"),
    QStringLiteral("（同じファイル名で写真を入れ替えたとき等に）")};
inline const QStringList RefreshFolderNeedsFolder = {
    QStringLiteral("このメニューは、選択しているフォルダ"),
    QStringLiteral("のサムネイル表示（キャッシュ）を全て更新します。"),
    QStringLiteral("写真の回転情報も初期化されます。")};
QStringList RefreshFolderQuestion(const QString& folder);
}  // namespace ThumbnailText
