/*
 * Carries out what the Kvo save and renumber dialogs and the unsaved-edits prompt decide, writing
 * or renaming the Kvo file and moving the shared viewer state so the list, the strip and the
 * remembered folder position follow the displayed photo. Each command puts the fields to be
 * written into the state first, then writes or renames, and only afterwards updates
 * DisplayedPhoto, the photo list and CurrentPhoto. List work is done only when the list shows the
 * displayed folder, and each hook is checked before it is called. Messages are shown here, so a
 * false return only tells the dialog to stay open.
 */
#include "kvo/KvoSaveCommands.h"

#include "app/ViewerState.h"
#include "kvo/KvoNames.h"
#include "kvo/KvoNumberList.h"
#include "platform/DialogService.h"
#include "platform/TextFile.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// List positions run from 1 to PhotoCount; a name that is not listed gives PhotoCount + 1, one
// past the end.
int ListPositionOf(const ViewerState& s, const QString& name)
{
    for (int i = 1; i <= s.PhotoCount; ++i)
        if (s.PhotoList[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return s.PhotoCount + 1;
}

void StoreFolderPosition(ViewerState& s)
{
    if (s.PhotoFolderNo >= 1 && s.PhotoFolderNo <= 3) s.FolderPositions[s.PhotoFolderNo] = s.CurrentPhoto;
}

// Moves a cache file to the cache name of the renamed photo, replacing any
// cache file of that name.
void CarryCacheFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from)) return;
    QFile::remove(to);
    QFile::rename(from, to);
}

}  // namespace

QString CommentFromMemo(const QStringList& memoLines)
{
    return TextFile::CutToCp932Bytes(memoLines.join(QString()), KvoCommentBytes);
}

int FixedCommentFor(const ViewerState& s, bool fixComment)
{
    if (!fixComment) return 0;
    return s.CommentDisplay ? s.CommentPosition : -1;
}

void RelocateDisplayedPhoto(ViewerState& s)
{
    s.CurrentPhoto = ListPositionOf(s, s.DisplayedPhoto);
    StoreFolderPosition(s);
    s.DisplayedIndex = s.CurrentPhoto;
}

bool SaveKvoUnderRow(ViewerState& s, int row, const QString& comment, int fixedComment,
                     const KvoCommandHooks& hooks)
{
    const QString name = KvoTargetName(s.DisplayedPhoto, row, s.UpperCaseExtension);
    // The comment and fixed-comment value go into the state before the write, which is handed the
    // whole state.
    s.PhotoComment = comment;
    s.PhotoFixedComment = fixedComment;
    if (!SaveKvoFile(s, s.DisplayedFolder + u'/' + name, hooks)) return false;
    // DisplayedPhoto keeps its name here, so the list is not rebuilt; only the positions are
    // looked up again.
    if (s.CurrentFolder == s.DisplayedFolder) {
        RelocateDisplayedPhoto(s);
        if (hooks.RedrawStrip) hooks.RedrawStrip();
    }
    return true;
}

bool NewKvoNumberAvailable(int kvoListCount)
{
    // With 998 numbers listed the new file gets 999; with 999 listed no number is left.
    if (kvoListCount < MaxKvoNumber) return true;
    ShowMessageLines({QStringLiteral("Kuvo形式ファイルの番号は、999までです。"),
                      QStringLiteral("これ以上、新しい番号は付けられません。")});
    return false;
}

bool SaveKvoUnderNewNumber(ViewerState& s, int kvoListCount, const QString& comment, int fixedComment,
                           const KvoCommandHooks& hooks)
{
    if (!NewKvoNumberAvailable(kvoListCount)) return false;
    const QString name = KvoTargetName(s.DisplayedPhoto, kvoListCount + 1, s.UpperCaseExtension);
    s.PhotoComment = comment;
    s.PhotoFixedComment = fixedComment;
    if (!WriteKvoFile(s, s.DisplayedFolder + u'/' + name, hooks)) return false;
    s.DisplayedPhoto = name;
    // Any thumbnail cached under the new name is dropped, and only for folder numbers above 0.
    if (s.DisplayedFolderNo > 0 && hooks.DeleteThumbnailCache) hooks.DeleteThumbnailCache(s.DisplayedFolder, name);
    if (s.CurrentFolder == s.DisplayedFolder) {
        // The list is rebuilt before the lookup, because the new file must be listed to be found.
        if (hooks.RebuildPhotoList) hooks.RebuildPhotoList();
        RelocateDisplayedPhoto(s);
        if (hooks.ShowFileNameLabels) hooks.ShowFileNameLabels(name);
        if (hooks.RedrawStrip) hooks.RedrawStrip();
    }
    return true;
}

bool RenumberKvoFile(ViewerState& s, const QString& targetName, const KvoCommandHooks& hooks)
{
    const QString from = s.DisplayedFolder + u'/' + s.DisplayedPhoto;
    const QString to = s.DisplayedFolder + u'/' + targetName;
    s.IgnoreNextFolderChange = true;
    // The confirmed target is replaced by the rename itself, so a failed
    // rename leaves both files as they were.
    const QString twin = FindFileNoCase(s.DisplayedFolder, targetName);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        ShowMessageLines({QStringLiteral("ファイル名を変更できませんでした。"), targetName});
        return false;
    }
    // A file of the target's name in another letter case, found before the rename, is removed
    // afterwards so that one file is left under that number. The source and the exact target path
    // are never removed here.
    if (!twin.isEmpty() && twin != from && twin != to) QFile::remove(twin);
    if (s.DisplayedFolderNo > 0) {
        // Both cache paths are taken while DisplayedPhoto still holds the old name, and the
        // rotation file goes along with the cache file.
        const QString oldCache = ThumbCacheFile(s, s.DisplayedFolderNo, s.DisplayedFolder, s.DisplayedPhoto);
        const QString newCache = ThumbCacheFile(s, s.DisplayedFolderNo, s.DisplayedFolder, targetName);
        CarryCacheFile(oldCache, newCache);
        if (!oldCache.isEmpty()) CarryCacheFile(ThumbRotationPath(oldCache), ThumbRotationPath(newCache));
    }
    s.DisplayedPhoto = targetName;
    if (hooks.ShowFileNameLabels) hooks.ShowFileNameLabels(targetName);
    if (s.CurrentFolder == s.DisplayedFolder) {
        if (hooks.RebuildPhotoList) hooks.RebuildPhotoList();
        RelocateDisplayedPhoto(s);
        if (hooks.RedrawStrip) hooks.RedrawStrip();
    }
    return true;
}

int AskSaveEdits(ViewerState& s, int index, const KvoCommandHooks& hooks)
{
    if (!s.PhotoEdited) return index;
    // The entry at index is remembered by name, because a save may rebuild the list and move it.
    // An index outside 1..PhotoCount gives an empty name.
    QString entryName = index >= 1 && index <= s.PhotoCount ? s.PhotoList[index].Name : QString();
    bool saved = false;
    bool failed = false;
    if (!IsKvoName(s.DisplayedPhoto)) {
        if (AskConfirm({QStringLiteral("表示中の写真"), s.DisplayedPhoto,
                        QStringLiteral("の明るさ・コントラスト・シャープネス等が"),
                        QStringLiteral("編集されています。"), QStringLiteral("Kuvo形式（.kvo）で保存しますか？"),
                        QStringLiteral("（元の画像ファイルは変更されません）")}) == 1) {
            const QString name = KvoFileName(s.DisplayedPhoto, 0, s.UpperCaseExtension);
            // The default Kvo file takes the photo's place in the list.
            if (entryName.compare(s.DisplayedPhoto, Qt::CaseInsensitive) == 0) entryName = name;
            saved = SaveKvoFile(s, s.DisplayedFolder + u'/' + name, hooks);
            failed = !saved;
        }
    } else if (AskConfirm({QStringLiteral("表示中の写真"), s.DisplayedPhoto,
                           QStringLiteral("の明るさ・シャープネス・回転情報等が"),
                           QStringLiteral("編集されています。上書き保存しますか？")}) == 1) {
        saved = SaveKvoFile(s, s.DisplayedFolder + u'/' + s.DisplayedPhoto, hooks);
        failed = !saved;
    }
    // A failed save keeps the edits on view and stops the caller.
    if (failed) return -1;
    // Index 0 stays 0. Otherwise the entry is looked up again by name, giving PhotoCount + 1 when
    // it is gone.
    if (saved && index > 0) {
        index = ListPositionOf(s, entryName);
        s.CurrentPhoto = index;
        StoreFolderPosition(s);
        if (hooks.RedrawStrip) hooks.RedrawStrip();
    }
    // Cleared both after a save and when the user answered no; only a failed save, returned above,
    // keeps it set.
    s.PhotoEdited = false;
    return index;
}

QStringList SelectNumberToSaveLines()
{
    return {QStringLiteral("左のリストで番号を選択して"), QStringLiteral("このボタンを押すと保存できます。")};
}

QStringList SelectNumberToRenameLines()
{
    return {QStringLiteral("左のリストで番号を選択して"), QStringLiteral("このボタンを押すとリネームできます。")};
}
