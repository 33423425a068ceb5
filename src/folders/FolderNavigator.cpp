/*
 * Drives folder navigation for the viewer: each handler reads and writes the shared ViewerState,
 * rebuilds the tree model through the FolderTree functions, rebuilds the photo list and then asks
 * the FolderView to redraw. Selecting a photo folder restores that slot's remembered sub-folder
 * and photo position (FolderLastPath, FolderPositions), going back to the slot's top when the
 * remembered folder has gone. Tree rebuilds and expansions run inside a TreeWork scope that turns
 * commands off until the scope ends. TreeExpandGuard ties NodeToggled, SelectTreeFolder and
 * NodePressed together so that one user action fills a node only once. Watcher reports are retried
 * while commands are off and skipped once after the program's own change.
 */
#include "folders/FolderNavigator.h"

#include "thumbnails/ThumbnailPrune.h"

#include "folders/FolderTreeState.h"
#include "folders/PhotoList.h"
#include "platform/DialogService.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString NewFolderName = QStringLiteral("新しいフォルダ");

// An empty path is rejected before QFileInfo is asked, so an unset slot never counts as a folder.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// A chosen folder as the program keeps it: without a trailing "/", except
// for the root folder itself.
QString keptFolder(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // For example, "/photos//" becomes "/photos", while "/" stays "/" because the loop stops at
    // one character.
    return path;
}

// "/a/b" gives "/a"; "/a" gives "/" because its only slash is at index 0; a path without any slash
// also gives "/".
QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Whether a folder of the tree, or one between it and the photo folder, is a
// symbolic link.
bool reachedThroughLink(const QString& photoFolder, const QString& folder)
{
    // Walks upward only while the path is longer than the photo folder, so the photo folder itself
    // is never checked. With photo folder "/p" and folder "/p/a/b", it checks "/p/a/b" and then
    // "/p/a", and stops at "/p".
    for (QString path = folder; path.size() > photoFolder.size(); path = parentFolder(path))
        if (QFileInfo(path).isSymLink()) return true;
    return false;
}

// The slot number goes into the question; the second line tells the user that the thumbnail cache
// is cleared as well.
QStringList clearFolderLines(int n)
{
    return {QStringLiteral("「写真のあるフォルダ(%1)」の設定を解除しますか？").arg(n),
            QStringLiteral("（サムネイル画像のキャッシュもクリアされます）")};
}

// Long tree work, ended however the scope is left.
class TreeWork {
public:
    // Stores the earlier CommandsEnabled value and restores it in the destructor instead of
    // setting it to true, so work started while commands were already off leaves them off.
    TreeWork(bool& commandsEnabled, FolderView& view, bool busyCursor)
        : commandsEnabled_(commandsEnabled), was_(commandsEnabled), view_(view)
    {
        commandsEnabled_ = false;
        view_.BeginTreeWork(busyCursor);
    }
    ~TreeWork()
    {
        // The view hears that the work has ended before commands are switched back on.
        view_.EndTreeWork();
        commandsEnabled_ = was_;
    }

private:
    bool& commandsEnabled_;
    bool was_;
    FolderView& view_;
};

}  // namespace

// The watcher's callback goes to FolderChangeEvent. s_ and view_ are declared before watcher_, so
// both are set up before the watcher is built.
FolderNavigator::FolderNavigator(ViewerState& state, FolderView& view)
    : s_(state), view_(view), watcher_([this] { FolderChangeEvent(); })
{
}

bool FolderNavigator::PhotoFolderUsable() const
{
    // Slots 1 to 3 are photo folders; 0 is a folder opened with the open button, and it never
    // counts as usable.
    const int n = s_.PhotoFolderNo;
    return n >= 1 && n <= 3 && isFolder(s_.PhotoFolderPath[n]);
}

void FolderNavigator::ListFolder(int direction, bool refresh)
{
    BuildPhotoList(s_);
    view_.DrawStrip(direction, refresh);
}

void FolderNavigator::SelectPhotoFolder(int n)
{
    view_.CheckFolderRadio(n);
    s_.PhotoFolderNo = n;
    // A sub-folder that has gone since it was last shown: back to the top.
    const QString last = s_.FolderLastPath[n];
    // The remembered path is reset only when it is neither a folder nor a path inside an existing
    // archive, and only while the photo folder itself exists. A missing photo folder is left for
    // ShowPhotoFolderTree, which reports it and clears it.
    if (!isFolder(last) && ExistingArchiveOf(last).isEmpty() && isFolder(s_.PhotoFolderPath[n])) {
        s_.FolderLastPath[n] = s_.PhotoFolderPath[n];
        s_.FolderPositions[n] = 1;
    }
    s_.CurrentFolder = s_.FolderLastPath[n];
    ShowPhotoFolderTree(n);
    BuildPhotoList(s_);
    s_.CurrentPhoto = s_.FolderPositions[n];
    // The remembered position is clamped to the rebuilt list. For example, position 12 in a folder
    // that now holds 8 photos becomes 8, and 8 is stored back for the slot.
    if (s_.CurrentPhoto > s_.PhotoCount) {
        s_.CurrentPhoto = s_.PhotoCount;
        s_.FolderPositions[n] = s_.CurrentPhoto;
    }
    view_.DrawStrip(+1, true);
}

// Uses the PhotoFolderNo that is already in the state and does not run the check for a vanished
// sub-folder that SelectPhotoFolder makes.
void FolderNavigator::ShowFirstPhotoFolder()
{
    view_.CheckFolderRadio(s_.PhotoFolderNo);
    ShowPhotoFolderTree(s_.PhotoFolderNo);
    ListFolder(+1, true);
}

void FolderNavigator::FolderRadioClick(int n)
{
    // A click that is not acted on leaves the radios as they were.
    if (s_.SlideshowRunning || !s_.CommandsEnabled) {
        // Sets the radios back to the slot in use, because the toolkit has already moved the check
        // to the clicked radio.
        view_.CheckFolderRadio(s_.PhotoFolderNo);
        return;
    }
    SelectPhotoFolder(n);
}

void FolderNavigator::FolderBtnClick(int n)
{
    if (!s_.CommandsEnabled) return;
    const QString current = s_.PhotoFolderPath[n];
    const QString chosen = DialogService::Instance().BrowseFolder(
        QStringLiteral("「写真のあるフォルダ(%1)」を設定").arg(n),
        current == s_.DesktopFolder ? QString() : current);
    // An empty result clears the setting only when the slot had a folder and the confirmation
    // returns 1; in every other case nothing changes.
    if (chosen.isEmpty() && (current.isEmpty() || AskConfirmDefaultNo(clearFolderLines(n)) != 1)) return;
    const QString path = chosen.isEmpty() ? QString() : keptFolder(chosen);
    const bool wasSelected = s_.PhotoFolderNo == n;
    s_.PhotoFolderPath[n] = path;
    if (path.isEmpty()) PruneCacheOfPhotoFolder(s_.ThumbnailFolder, n, path);  // as the question promised
    view_.SaveSettings();
    // DisplayedFolderNo no longer points to this slot once its folder has changed.
    if (s_.DisplayedFolderNo == n) s_.DisplayedFolderNo = 0;
    s_.FolderLastPath[n] = path;
    // The slot starts again at its top folder and its first photo.
    s_.FolderPositions[n] = 1;
    view_.RefreshFolderLabels();
    // A new folder is shown at once; a cleared one only when it was on view.
    if (!path.isEmpty() || wasSelected) SelectPhotoFolder(n);
}

void FolderNavigator::OpenBtnClick()
{
    if (!s_.CommandsEnabled) return;
    const QString other = s_.OtherFolderPath;
    const QString chosen = DialogService::Instance().BrowseFolder(
        QStringLiteral("「写真を開くフォルダ」を設定"), other == s_.DesktopFolder ? QString() : other);
    if (chosen.isEmpty()) return;
    // The chosen folder becomes both the other folder and the current one. Radio 0 and an empty
    // tree and model mark that no photo folder is selected.
    s_.CurrentFolder = s_.OtherFolderPath = keptFolder(chosen);
    view_.CheckFolderRadio(0);
    s_.PhotoFolderNo = 0;
    view_.ClearTree();
    model_.Clear();
    ListFolder(+1, true);
}

void FolderNavigator::OpenPhotoByPath(const QString& path)
{
    // A relative path is resolved against the process's current directory and cleaned; for
    // example, "../x/a.jpg" run from "/home/u/p" becomes "/home/u/x/a.jpg".
    const QString photo = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QString name = QFileInfo(photo).fileName();
    s_.CurrentFolder = FolderOfPhoto(photo);
    const int n = PhotoFolderOwning(s_, s_.CurrentFolder);
    view_.CheckFolderRadio(n);
    s_.PhotoFolderNo = n;
    // Slot 0 is handled like the open button: no tree, and the folder is remembered as the other
    // folder.
    if (n == 0) {
        s_.OtherFolderPath = s_.CurrentFolder;
        view_.ClearTree();
        model_.Clear();
    } else {
        RebuildFolderTree(s_.CurrentFolder);
    }
    BuildPhotoList(s_);

    // FindListedPhoto returns 0 when the name is not in the list; listed positions start at 1.
    const int index = FindListedPhoto(s_, name);
    if (index == 0) {
        ShowMessageLines({QStringLiteral("画像ファイル"), QStringLiteral("「%1」").arg(name),
                          QStringLiteral("が見つかりませんでした。")});
        view_.DrawStrip(+1, false);
        return;
    }
    s_.CurrentPhoto = index;
    // Only a photo-folder slot remembers where it was; slot 0 has no memory.
    if (n != 0) {
        s_.FolderLastPath[n] = s_.CurrentFolder;
        s_.FolderPositions[n] = index;
    }
    view_.DrawStrip(+1, false);
    view_.OpenPhoto(index);
}

// The tree is rebuilt down to CurrentFolder, so callers set CurrentFolder first. An unset slot
// leaves an empty tree, and a set folder that no longer exists is reported and cleared in the
// state.
void FolderNavigator::ShowPhotoFolderTree(int n)
{
    view_.ClearTree();
    model_.Clear();
    if (n < 1 || n > 3 || s_.PhotoFolderPath[n].isEmpty()) return;
    if (isFolder(s_.PhotoFolderPath[n])) {
        RebuildFolderTree(s_.CurrentFolder);
        return;
    }
    ShowMessageLines({QStringLiteral("設定されているフォルダが見つかりませんでした。"),
                      QStringLiteral("このフォルダの設定を解除しました。")});
    s_.PhotoFolderPath[n].clear();
    view_.RefreshFolderLabels();
}

void FolderNavigator::RebuildFolderTree(const QString& path)
{
    view_.ClearTree();
    model_.Clear();
    if (!PhotoFolderUsable()) return;
    {
        // The busy cursor is shown, and MirrorTree runs inside the scope so the view paints the
        // tree once, when the work ends.
        const TreeWork work(s_.CommandsEnabled, view_, true);
        FolderNode* reached = RebuildTree(model_, s_.PhotoFolderPath[s_.PhotoFolderNo], path,
                                          {s_.CurrentFolder, s_.UnzipAvailable, s_.TempFolder});
        view_.MirrorTree(reached);
    }
    // The guard is cleared after each rebuild and each expansion, so it spans only the one user
    // action that set it.
    TreeExpandGuard = false;
}

void FolderNavigator::ExpandTreeNode(const QString& path, FolderNode* node)
{
    {
        // The busy cursor is shown only when the path is not a real folder, which is the case when
        // an archive is being opened.
        const TreeWork work(s_.CommandsEnabled, view_, !isFolder(path));
        ExpandFolderNode(node, path, {s_.CurrentFolder, s_.UnzipAvailable, s_.TempFolder});
        view_.MirrorChildren(node);
    }
    TreeExpandGuard = false;
}

void FolderNavigator::SelectTreeFolder(FolderNode* node)
{
    if (!PhotoFolderUsable()) {
        view_.GreyStrip();
        return;
    }
    if (!node) return;
    const QString path = model_.NodeFolderPath(node);
    // The paths are compared without regard to case, so "/p/A" and "/p/a" count as the same folder
    // and nothing is done.
    if (path.compare(s_.CurrentFolder, Qt::CaseInsensitive) == 0) return;
    view_.GreyStrip();
    s_.CurrentFolder = path;
    // A node the user has just opened keeps what it shows.
    if (!TreeExpandGuard) ExpandTreeNode(path, node);
    // The slot remembers the new folder and starts it at its first photo.
    s_.FolderLastPath[s_.PhotoFolderNo] = s_.CurrentFolder;
    s_.FolderPositions[s_.PhotoFolderNo] = 1;
    ListFolder(+1, true);
}

void FolderNavigator::NodeToggled(FolderNode* node, bool expanded)
{
    // The model records the node's open state even when commands are off, so it stays in step with
    // the view.
    if (node) node->Expanded = expanded;
    if (!s_.CommandsEnabled || !node) return;
    // The press that opened the node must not fill it a second time.
    TreeExpandGuard = true;
    view_.SelectNode(node);
    SelectTreeFolder(node);
}

void FolderNavigator::NodePressed(FolderNode* node)
{
    // The press that follows a toggle is used up here, because NodeToggled has already selected
    // the node.
    if (TreeExpandGuard) {
        TreeExpandGuard = false;
        return;
    }
    // Slot 0 has no tree, so presses are ignored there.
    if (!s_.CommandsEnabled || s_.PhotoFolderNo < 1 || s_.PhotoFolderNo > 3 || !node) return;
    view_.SelectNode(node);
    SelectTreeFolder(node);
}

void FolderNavigator::GoToFolderStep(const FolderStep& step)
{
    // Nodes are closed both in the model and in the view, before the target is selected.
    for (FolderNode* node : step.collapse) {
        node->Expanded = false;
        view_.CollapseNode(node);
    }
    TreeExpandGuard = false;
    if (!step.target) return;
    view_.SelectNode(step.target);
    SelectTreeFolder(step.target);
}

void FolderNavigator::NextFolder(FolderNode* selected)
{
    if (!s_.CommandsEnabled || !PhotoFolderUsable()) return;
    GoToFolderStep(NextFolderStep(selected));
}

void FolderNavigator::PreviousFolder(FolderNode* selected)
{
    if (!s_.CommandsEnabled || !PhotoFolderUsable()) return;
    GoToFolderStep(PreviousFolderStep(selected));
}

bool FolderNavigator::DeleteTreeFolder()
{
    const int n = s_.PhotoFolderNo;
    if (n < 1 || n > 3) return false;
    // The photo folder's own top is matched without regard to case.
    if (s_.CurrentFolder.compare(s_.PhotoFolderPath[n], Qt::CaseInsensitive) == 0) {
        ShowMessageLines({QStringLiteral("ルートフォルダは削除できません。")});
        return false;
    }
    // rmdir: only an empty folder goes; a folder reached through a link
    // (the folder itself or one above it in the tree) is left alone.
    if (reachedThroughLink(s_.PhotoFolderPath[n], s_.CurrentFolder) || !QDir().rmdir(s_.CurrentFolder)) {
        ShowMessageLines({QStringLiteral("フォルダが空でないか"), QStringLiteral("もしくはハード的なエラーのため"),
                          QStringLiteral("フォルダを削除できませんでした。")});
        return false;
    }
    // After the folder is removed, the view moves to its parent.
    s_.CurrentFolder = parentFolder(s_.CurrentFolder);
    // The removal is the program's own change, so the next watcher report for this folder is
    // skipped.
    NoteOwnFolderChange(s_.CurrentFolder);
    // Coming back to this photo folder must not look for the removed folder.
    s_.FolderLastPath[n] = s_.CurrentFolder;
    ShowPhotoFolderTree(n);
    BuildPhotoList(s_);
    // Stores whatever CurrentPhoto holds after the list has been rebuilt.
    s_.FolderPositions[n] = s_.CurrentPhoto;
    view_.DrawStrip(+1, true);
    return true;
}

QString FolderNavigator::MakeTreeFolder()
{
    const int n = s_.PhotoFolderNo;
    if (n < 1 || n > 3) return {};
    const QString target = JoinFolderPath(s_.CurrentFolder, NewFolderName);
    // A broken link reports false from exists, so isSymLink is checked as well, and a dangling
    // "新しいフォルダ" link also blocks creation.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        ShowMessageLines({QStringLiteral("フォルダ名「新しいフォルダ」が"), QStringLiteral("すでに存在していますので"),
                          QStringLiteral("新しいフォルダは作成できません。")});
        return {};
    }
    if (!QDir().mkdir(target)) {
        ShowMessageLines({QStringLiteral("ハード的なエラーが原因で"), QStringLiteral("新しいフォルダを作成できませんでした。")});
        return {};
    }
    // Marks the program's own change so the watcher does not report it, then rebuilds the tree
    // down to CurrentFolder so the new folder shows under it.
    NoteOwnFolderChange(s_.CurrentFolder);
    ShowPhotoFolderTree(n);
    return target;
}

void FolderNavigator::FolderChangeEvent()
{
    if (!s_.FolderWatchActive) return;
    // The flag works once: it skips a single report and is then cleared.
    if (s_.IgnoreNextFolderChange) {
        s_.IgnoreNextFolderChange = false;
        return;
    }
    // Long work is running and owns the list: look again a second later.
    if (!s_.CommandsEnabled) {
        // Calls Retry instead of dropping the report, so the change is not lost.
        watcher_.Retry();
        return;
    }
    CheckFolderChange();
}

void FolderNavigator::NoteOwnFolderChange(const QString& changedFolder)
{
    // Only a change in the watched folder itself is ever reported.
    if (changedFolder == watcher_.Folder()) s_.IgnoreNextFolderChange = true;
}

void FolderNavigator::CheckFolderChange()
{
    const int current = s_.CurrentPhoto;
    // Keeps the name of the photo on view so its position can be found again after the list is
    // rebuilt; PhotoList is indexed from 1.
    const QString remembered =
        current >= 1 && current <= s_.PhotoCount ? s_.PhotoList[size_t(current)].Name : QString();
    const int n = s_.PhotoFolderNo;
    const bool photoFolder = n >= 1 && n <= 3;

    if (!isFolder(s_.CurrentFolder)) {
        // A path inside an existing archive is not a folder on disk, so only the tree is rebuilt.
        if (!ExistingArchiveOf(s_.CurrentFolder).isEmpty()) {
            RebuildFolderTree(s_.CurrentFolder);
            return;
        }
        // The folder has gone.
        if (photoFolder) {
            // A photo folder goes back to its top and its first photo; the other folder is
            // cleared.
            s_.CurrentFolder = s_.FolderLastPath[n] = s_.PhotoFolderPath[n];
            s_.FolderPositions[n] = 1;
        } else {
            s_.CurrentFolder.clear();
        }
    }
    RebuildFolderTree(s_.CurrentFolder);
    // The list and the strip are rebuilt only when PhotoListIsStale reports a change.
    if (!PhotoListIsStale(s_)) return;
    BuildPhotoList(s_);
    s_.CurrentPhoto = PositionAfterRebuild(s_, remembered);
    if (photoFolder) s_.FolderPositions[n] = s_.CurrentPhoto;
    view_.DrawStrip(+1, true);
}
