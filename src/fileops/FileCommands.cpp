/*
 * Carries out the delete and rename commands on the displayed photo, then brings the list and view
 * up to date. Each command first refuses with a message in three cases: no photo is displayed
 * (silent when the command came from a key), panorama mode is on, or CurrentFolder is not a folder
 * on disk. Delete sends the file to the trash through RecycleFile, and ClearDisplay then relists
 * and reopens the photo. Rename goes through RenamePhotoDialog and stores the new name in
 * DisplayedPhoto; when the displayed folder is the listed one, relistAndStepOn marks the photo
 * again and advances. RelistKeepingPosition is the shared step that rebuilds PhotoList and clamps
 * CurrentPhoto.
 */
#include "fileops/FileCommands.h"

#include "app/ViewerState.h"
#include "fileops/PhotoFiles.h"
#include "fileops/RenamePhoto.h"
#include "folders/PhotoList.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/NativeNames.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// An empty path is not a folder, so a command with no CurrentFolder gets the archive refusal.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void storePosition(ViewerState& s)
{
    // Only photo folders 1 to 3 remember a position; any other PhotoFolderNo leaves
    // FolderPositions untouched.
    if (s.PhotoFolderNo >= 1 && s.PhotoFolderNo <= 3) s.FolderPositions[s.PhotoFolderNo] = s.CurrentPhoto;
}

void openCurrentIfAny(ViewerState& s, FileOpsView& view)
{
    const int p = s.CurrentPhoto;
    // Opens nothing when CurrentPhoto lies outside 1..PhotoCount or its entry has no name;
    // PhotoList is indexed from 1.
    if (p >= 1 && p <= s.PhotoCount && !s.PhotoList[size_t(p)].Name.isEmpty()) view.OpenPhoto(p);
}

// After a rename: the list again, the renamed photo marked, and when it kept
// its place under the selection the viewer goes on to the next photo.
void relistAndStepOn(ViewerState& s, FileOpsView& view)
{
    RelistKeepingPosition(s);
    for (int p = 1; p <= s.PhotoCount; ++p) {
        // Matches the exact new name; when the relisted folder lacks it, DisplayedIndex stays 0 as
        // RenameCommand left it.
        if (s.PhotoList[size_t(p)].Name != s.DisplayedPhoto) continue;
        s.DisplayedIndex = p;
        // Example: the renamed photo is selected entry 4 of 10, so the selection moves to 5; as
        // entry 10 of 10 it stays.
        if (s.CurrentPhoto == p && p < s.PhotoCount) s.CurrentPhoto = p + 1;
        storePosition(s);
        break;
    }
    view.DrawStrip(1, true);
    openCurrentIfAny(s, view);
}


}  // namespace

void RelistKeepingPosition(ViewerState& s)
{
    const int keep = s.CurrentPhoto;
    BuildPhotoList(s);
    // Example: keep is 8 and the new list has 5 entries, so CurrentPhoto becomes 5; with an empty
    // list CurrentPhoto keeps its old value.
    s.CurrentPhoto = s.PhotoCount > 0 ? std::min(keep, s.PhotoCount) : s.CurrentPhoto;
    // A kept value of 0 or less over a non-empty list starts at entry 1.
    if (s.PhotoCount > 0 && s.CurrentPhoto < 1) s.CurrentPhoto = 1;
    storePosition(s);
}

void ClearDisplay(ViewerState& s, FileOpsView& view, bool reload)
{
    view.BlankView();
    s.DisplayedPhoto.clear();
    s.PhotoEdited = false;
    // The relist happens only when the listed folder is the one the photo was shown from;
    // otherwise the list is left as it was.
    if (!reload || s.CurrentFolder != s.DisplayedFolder) return;
    RelistKeepingPosition(s);
    view.DrawStrip(1, true);
    openCurrentIfAny(s, view);
}

QStringList DeleteQuestionLines(const QString& photo)
{
    const QString shown = DisplayName(photo);
    // A Kvo file gets its own wording, which adds that the base photo file remains; other files
    // are named in brackets.
    if (IsKvoName(shown))
        return {QStringLiteral("現在表示されている写真の"), QStringLiteral("Kuvo形式ファイル ") + shown,
                QStringLiteral("をごみ箱へ移動します。"), QStringLiteral("（元の写真ファイルは残ります）")};
    return {QStringLiteral("現在表示されている写真"), QStringLiteral("「") + shown + QStringLiteral("」"),
            QStringLiteral("をごみ箱へ移動します。")};
}

void DeleteCommand(ViewerState& s, FileOpsView& view, FileCommandOrigin origin)
{
    if (!s.PhotoDisplayed()) {
        if (origin == FileCommandOrigin::Menu)
            ShowMessageLines(Utf8Lines({"このメニューは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"}));
        return;
    }
    if (s.PanoramaMode != 0) {
        ShowMessageLines(Utf8Lines({"パノラマモード時には、写真ファイルの削除を", "行うことができません。",
                                "「削除したい写真」をダブルクリックして", "パノラマモードを解除してください。"}));
        return;
    }
    if (!isFolder(s.CurrentFolder)) {
        ShowMessageLines(Utf8Lines({"書庫(ZIP)ファイル内の写真は", "削除することができません。"}));
        return;
    }
    // Only an answer of 1 goes on; the question defaults to no.
    if (AskConfirmDefaultNo(DeleteQuestionLines(s.DisplayedPhoto)) != 1) return;
    if (!RecycleFile(s, s.DisplayedFolderNo, s.DisplayedFolder + u'/' + s.DisplayedPhoto))
        ShowMessageLines(RecycleFailedLines(s.DisplayedPhoto));
    // Listed again either way, so a photo that stayed shows up again.
    ClearDisplay(s, view, true);
}

QString RenamePhotoDialog(ViewerState& s, FileOpsView& view, const QString& name)
{
    const QString typed = view.AskNewPhotoName(name);
    if (typed.isEmpty()) return {};
    return RenamePhotoWithCompanions(s, name, typed);
}

void RenameCommand(ViewerState& s, FileOpsView& view, FileCommandOrigin origin)
{
    if (!s.PhotoDisplayed()) {
        if (origin == FileCommandOrigin::Menu)
            ShowMessageLines(Utf8Lines({"このメニューは、現在表示されている写真の", "ファイル名を変更するときに使います。"}));
        return;
    }
    if (s.PanoramaMode != 0) {
        ShowMessageLines(Utf8Lines({"パノラマモード時には、ファイル名の変更を", "行うことができません。",
                                "「ファイル名を変更したい写真」をダブルクリックして",
                                "パノラマモードを解除してください。"}));
        return;
    }
    if (!isFolder(s.CurrentFolder)) {
        ShowMessageLines(Utf8Lines({"書庫(ZIP)ファイル内の写真は", "ファイル名を変更することができません。"}));
        return;
    }
    QString displayed;
    if (IsKvoName(s.DisplayedPhoto)) {
        // Any answer other than 99 ends the command with nothing renamed.
        if (view.ShowRenumberDialog() != 99) return;
        // The base photo as it is named on disk, whatever the Kvo name's case.
        const QString kvoPath = s.DisplayedFolder + u'/' + s.DisplayedPhoto;
        const QString existing = ExistingBasePhoto(kvoPath);
        // When no base photo exists on disk, the name derived from the Kvo path is offered
        // instead.
        const QString base = QFileInfo(existing.isEmpty() ? KvoToPhotoName(kvoPath) : existing).fileName();
        const QString newName = RenamePhotoDialog(s, view, base);
        if (newName.isEmpty()) return;
        // The displayed Kvo name is rebuilt from the new base name so the display follows the
        // renamed file.
        displayed = RenamedKvoName(s.DisplayedPhoto, newName);
    } else {
        displayed = RenamePhotoDialog(s, view, s.DisplayedPhoto);
        if (displayed.isEmpty()) return;
    }
    s.DisplayedPhoto = displayed;
    // Zeroed so a stale index is not kept; relistAndStepOn sets it again when the new name turns
    // up in the list.
    s.DisplayedIndex = 0;
    view.ShowFileNameLabels(displayed);
    // When another folder is listed, only the labels change.
    if (s.CurrentFolder == s.DisplayedFolder) relistAndStepOn(s, view);
}
