/*
 * Moves a photo into a folder-tree node when the view image or a strip cell is dropped on it. The
 * drop handlers turn a Kvo file into its base photo after a question, and let the view save
 * pending edits when the moved photo is the displayed one. They then pass to MoveToTreeNode, which
 * checks the source and target and calls MovePhotoWithKvo. That moves the photo with its cache and
 * then each Kvo companion, renamed for the destination. Afterwards it sets IgnoreNextFolderChange,
 * clears the display when it showed the photo, and relists when the destination is the listed
 * folder.
 */
#include "fileops/MovePhoto.h"

#include "app/ViewerState.h"
#include "fileops/FileCommands.h"
#include "fileops/PhotoFiles.h"
#include "fileops/RenamePhoto.h"
#include "folders/FolderTree.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"
#include "platform/NativeNames.h"

#include <QFileInfo>

namespace {

QString folderOf(const QString& path) { return QFileInfo(path).path(); }
QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The base photo of a Kvo file as it is named on disk (or as the name says).
QString basePhotoOf(const QString& kvoPath)
{
    const QString existing = ExistingBasePhoto(kvoPath);
    // Falls back to the name derived from the Kvo path when no such photo exists on disk.
    return existing.isEmpty() ? KvoToPhotoName(kvoPath) : existing;
}

bool isBaseOfDisplayed(const ViewerState& s, const QString& source)
{
    if (!s.PhotoDisplayed()) return false;
    const QString displayedBase = basePhotoOf(s.DisplayedFolder + u'/' + s.DisplayedPhoto);
    // Compared without letter case; when nothing is displayed there is never a match.
    return displayedBase.compare(source, Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList MoveKvoQuestionLines(const QString& kvoName, bool onView)
{
    return {onView ? QStringLiteral("現在表示されている写真は、") : QStringLiteral("移動しようとしている写真は、"),
            QStringLiteral("Kuvo形式ファイル「") + kvoName + QStringLiteral("」"), QStringLiteral("です。"),
            QStringLiteral("元の写真ファイル「") + nameOf(KvoToPhotoName(kvoName)) + QStringLiteral("」"),
            QStringLiteral("と、その写真のKuvo形式ファイルも"), QStringLiteral("全ていっしょに移動します。")};
}

bool MoveToTreeNode(ViewerState& s, FileOpsView& view, const FolderTreeModel& model, const FolderNode* node,
                    const QString& source, bool displayed)
{
    // Archive members are refused before node is checked, so this message appears even for a drop
    // beside the nodes.
    if (!IsFileNative(source)) {
        ShowMessageLines({QStringLiteral("書庫ファイル内の写真は移動することができません。")});
        return false;
    }
    if (!node) return false;
    const QString target = model.NodeFolderPath(node);
    if (!QFileInfo(target).isDir()) {
        ShowMessageLines({QStringLiteral("書庫ファイル内へは移動することができません。")});
        return false;
    }
    const QString destination = JoinFolderPath(target, nameOf(source));
    // The target folder is searched without regard to case, while the exact destination path is
    // built separately for the move.
    const QString existing = FindFileNoCase(target, nameOf(source));
    if (existing.isEmpty()) {
        MovePhotoWithKvo(s, view, source, destination, displayed);
        return true;
    }
    // A match that is the source itself, or a destination equal to the source, means the drop
    // landed on the photo's own folder.
    if (existing == source || destination == source)
        ShowMessageLines({QStringLiteral("移動元と移動先のフォルダが同じです。")});
    else
        ShowMessageLines({QStringLiteral("移動先に、すでに同名のファイルが存在"),
                          QStringLiteral("していますので、移動できませんでした。")});
    return false;
}

void MovePhotoWithKvo(ViewerState& s, FileOpsView& view, const QString& source, const QString& destination,
                      bool displayed)
{
    // The cache the source's thumbnails are in: the displayed photo's folder
    // for the view image, the selected photo folder for a strip cell.
    const int folderNo = displayed ? s.DisplayedFolderNo : s.PhotoFolderNo;
    // Companions are collected before the move, while they still sit beside the source name.
    const QStringList companions = CollectKvoFiles(source);
    // A failed photo move stops here after its message, and no Kvo file is touched.
    if (!MoveFileWithCache(s, folderNo, source, destination, true)) return;
    QStringList stayed;
    for (const QString& k : companions) {
        // Each Kvo name is renamed to follow the destination photo's name and placed in the
        // destination folder.
        const QString target = JoinFolderPath(folderOf(destination), RenamedKvoName(nameOf(k), nameOf(destination)));
        const bool free = FindFileNoCase(folderOf(target), nameOf(target)).isEmpty();
        // A taken target or a failed move leaves that Kvo file behind; it is named in the list
        // below instead of getting its own message.
        if (!free || !MoveFileWithCache(s, folderNo, k, target, false)) stayed << nameOf(k);
    }
    s.IgnoreNextFolderChange = true;
    if (!stayed.isEmpty()) {
        QStringList lines{QStringLiteral("次のKuvo形式ファイルは移動できませんでしたので、"),
                          QStringLiteral("元のフォルダに残してあります。")};
        // At most ten names are listed.
        ShowMessageLines(lines + stayed.mid(0, 10));
    }
    // A moved view image relists; a strip entry that is the displayed photo's base only blanks the
    // view.
    if (displayed) ClearDisplay(s, view, true);
    else if (isBaseOfDisplayed(s, source)) ClearDisplay(s, view, false);
    // Relists when the destination is the listed folder, compared without letter case.
    if (folderOf(destination).compare(s.CurrentFolder, Qt::CaseInsensitive) == 0) {
        RelistKeepingPosition(s);
        view.DrawStrip(1, true);
    }
}

void DropViewImage(ViewerState& s, FileOpsView& view, const FolderTreeModel& model, const FolderNode* node)
{
    if (!s.PhotoDisplayed() || s.CurrentFolder.isEmpty() || s.PhotoFolderNo < 1) return;
    QString source = s.DisplayedFolder + u'/' + s.DisplayedPhoto;
    if (IsKvoName(s.DisplayedPhoto)) {
        if (AskConfirm(MoveKvoQuestionLines(s.DisplayedPhoto, true)) != 1) return;
        source = basePhotoOf(source);
    }
    const int kept = view.AskSaveEditsBeforeMove(s.DisplayedIndex);
    if (kept < 0) return;  // the save failed: the photo stays, edits and all
    s.DisplayedIndex = kept;
    MoveToTreeNode(s, view, model, node, source, true);
}

void DropStripEntry(ViewerState& s, FileOpsView& view, const FolderTreeModel& model, const FolderNode* node,
                    int entry)
{
    if (s.CurrentFolder.isEmpty() || s.PhotoFolderNo < 1) return;
    if (entry < 1 || entry > s.PhotoCount) return;
    const QString name = s.PhotoList[size_t(entry)].Name;
    if (name.isEmpty()) return;
    QString source = s.CurrentFolder + u'/' + name;
    if (IsKvoName(name)) {
        if (AskConfirm(MoveKvoQuestionLines(name, false)) != 1) return;
        source = basePhotoOf(source);
    }
    // The edits prompt appears only when the dragged photo is the displayed photo's base.
    if (isBaseOfDisplayed(s, source)) {
        const int kept = view.AskSaveEditsBeforeMove(s.DisplayedIndex);
        if (kept < 0) return;  // the save failed: the photo stays, edits and all
        s.DisplayedIndex = kept;
    }
    if (!MoveToTreeNode(s, view, model, node, source, false)) return;
    // Listed again after a successful move so the moved entry leaves the strip, even if
    // MovePhotoWithKvo already relisted.
    RelistKeepingPosition(s);
    view.DrawStrip(1, true);
}
