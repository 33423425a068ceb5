/*
 * Connects the main window's file commands, drops and folder menu to the command functions of
 * fileops, which do the work against ViewerState. FileFlow passes itself to them as their
 * FileOpsView, so they reach back through BlankView, DrawStrip, OpenPhoto and the asking methods.
 * Each of those forwards to the main form, its panels or KvoFlow. Folder dialogs get hooks that
 * save settings, refresh the tree and labels, and rewrite favourite paths after a rename.
 */
#include "app/forms/FileFlow.h"

#include "app/forms/KvoFlow.h"
#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/PhotoView.h"
#include "favorites/FavoriteStore.h"
#include "fileops/FolderRename.h"
#include "fileops/MovePhoto.h"
#include "fileops/OtherApps.h"
#include "fileops/forms/AppSet.h"
#include "fileops/forms/DesktopLauncher.h"
#include "fileops/forms/Folder.h"
#include "fileops/forms/Rename.h"
#include "folders/FolderLabel.h"
#include "folders/forms/FolderPanel.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

FileCommandOrigin originOf(const Invocation& how)
{
    // Only key presses count as Key; any other origin, buttons included, is reported as Menu.
    return how.Origin == CommandOrigin::Key ? FileCommandOrigin::Key : FileCommandOrigin::Menu;
}

}  // namespace

FileFlow::FileFlow(TMainForm& form) : QObject(&form), f_(form)
{
    f_.On(CommandId::DeleteMenu, [this](const Invocation& how) {
        f_.repaint();
        DeleteCommand(f_.State, *this, originOf(how));
    });
    f_.On(CommandId::RenameMenu, [this](const Invocation& how) {
        f_.repaint();
        RenameCommand(f_.State, *this, originOf(how));
    });

    // One launcher, a function-local static, serves every handler for the rest of the program.
    static DesktopLauncher launcher;
    const CommandId apps[] = {CommandId::MApp1Menu, CommandId::MApp2Menu, CommandId::MApp3Menu};
    for (int n = 1; n <= 3; ++n)
        f_.On(apps[n - 1], [this, n](const Invocation&) {
            // The AppSetCommand callback lets OpenInApplication bring up the application settings
            // dialog.
            OpenInApplication(f_.State, n, [this] { AppSetCommand(); }, launcher);
        });
    f_.On(CommandId::MNewOpenMenu, [this](const Invocation&) {
        // The new window is started from this program's own executable; the settings-saving
        // callback is left for OpenInNewWindow to call.
        OpenInNewWindow(f_.State, QCoreApplication::applicationFilePath(), [this] { f_.SaveSettings(); }, launcher);
    });
    f_.On(CommandId::MIEOpenMenu, [this](const Invocation&) { OpenInDefaultProgram(f_.State, launcher); });
    f_.On(CommandId::MAppSetMenu, [this](const Invocation&) { AppSetCommand(); });
    connect(&f_.Folders(), &TFolderPanel::explorerPressed, this, [this] {
        // Ignored while commands are disabled; an empty folder from ExplorerFolder opens nothing.
        if (!f_.State.CommandsEnabled) return;
        const QString folder = ExplorerFolder(f_.State);
        if (!folder.isEmpty()) launcher.OpenWithDefault(folder);
    });
    connect(&f_.Strip(), &TThumbPanel::cellDropped, this, &FileFlow::DropCellOnTree);
    connect(&f_.View(), &TPhotoView::photoDropped, this, &FileFlow::DropViewOnTree);
    connect(&f_.Folders(), &TFolderPanel::folderMenuRequested, this, &FileFlow::FolderMenu);
}

void FileFlow::ReleaseDisplayedPhoto() { ClearDisplay(f_.State, *this, false); }

void FileFlow::AppSetCommand()
{
    ViewerState& s = f_.State;
    TAppSetForm dialog(s.ExternalAppPath, s, &f_);
    if (dialog.exec() != QDialog::Accepted) return;
    s.ExternalAppPath = dialog.Paths();
    f_.SaveSettings();
    // Only acceptance changes anything; then the paths are saved and the menu captions are set
    // anew.
    f_.SetMenuCaptions();
}

void FileFlow::FolderMenu(const QPoint& anchor)
{
    const ViewerState& s = f_.State;
    const QString folder = s.CurrentFolder;
    // The folder dialog opens only when commands are enabled, the photo folder number is at least
    // 1, and the folder is an existing directory with a slash in its path.
    if (!s.CommandsEnabled || s.PhotoFolderNo < 1 || !folder.contains(u'/') || !QFileInfo(folder).isDir()) return;
    switch (ShowFolderDialog(folder, true, anchor)) {
    case TFolderForm::DeleteResult: f_.Folders().Navigator().DeleteTreeFolder(); break;
    case TFolderForm::NewFolderResult: {
        const QString made = f_.Folders().Navigator().MakeTreeFolder();
        // A newly made folder gets its own dialog without buttons; an empty result means none was
        // made.
        if (!made.isEmpty()) ShowFolderDialog(made, false, anchor);
        break;
    }
    default: break;
    }
}

int FileFlow::ShowFolderDialog(const QString& folder, bool withButtons, const QPoint& anchor)
{
    const ViewerState& s = f_.State;
    const FolderRenameHooks hooks{
        [this] { f_.SaveSettings(); },
        [this] {
            f_.Folders().Navigator().ShowPhotoFolderTree(f_.State.PhotoFolderNo);
            f_.Folders().RefreshFolderLabels();
        },
        [this](const QString& from, const QString& to) {
            // A failure to rewrite the favourites only shows a message.
            if (!FavoriteStore::RewritePhotoPaths(f_.State.ProgramFolder, from, to))
                ShowMessageLines({QStringLiteral("お気に入りのファイルを保存できませんでした。")});
        },
    };
    // The lambda copies folder and hooks, so the rename callback stays valid for the whole dialog.
    auto rename = [this, folder, hooks](const QString& typed) {
        return RenameDiskFolder(f_.State, folder, typed, hooks);
    };
    TFolderForm dialog(folder, withButtons, anchor, f_.frameGeometry(), rename, &f_);
    dialog.ShowPath(folder, {s.DocumentsFolder, s.PicturesFolder, s.DesktopFolder, 0});
    // The result is the dialog's exec code, which FolderMenu compares with TFolderForm's result
    // values.
    return dialog.exec();
}

void FileFlow::DropCellOnTree(int cell, const QPoint& globalPos)
{
    const FolderNode* node = f_.Folders().NodeAtGlobal(globalPos);
    ViewerState& s = f_.State;
    if (!node || !s.CommandsEnabled) return;
    // The dropped cell is turned into a photo list entry using the current photo and the strip
    // direction.
    const int entry = Strip::CellEntry(s.CurrentPhoto, cell, s.StripDirection);
    BusyCursor busy;
    DropStripEntry(s, *this, f_.Folders().Navigator().Model(), node, entry);
}

void FileFlow::DropViewOnTree(const QPoint& globalPos)
{
    const FolderNode* node = f_.Folders().NodeAtGlobal(globalPos);
    const ViewerState& s = f_.State;
    // The view can be dropped only when it is not zoomed and not in panorama mode.
    if (!node || !s.CommandsEnabled || s.ZoomActive || s.PanoramaMode != 0) return;
    BusyCursor busy;
    DropViewImage(f_.State, *this, f_.Folders().Navigator().Model(), node);
}

void FileFlow::BlankView()
{
    f_.Viewer().ClearHistogramNow();
    f_.View().FillGrey();
    // No photo is on view any more: neither its labels nor its Exif block stay.
    f_.Exif().Empty();
    f_.DisplayedInfo = PhotoInfo{};
    f_.repaint();
}

void FileFlow::DrawStrip(int direction, bool refresh) { f_.Strip().DrawStrip(direction, refresh); }

void FileFlow::OpenPhoto(int index) { f_.OpenPhoto(index); }

void FileFlow::ShowFileNameLabels(const QString& name) { f_.Exif().ShowFileName(name); }

QString FileFlow::AskNewPhotoName(const QString& name)
{
    TRenameForm dialog(name, &f_);
    // A cancelled rename comes back as an empty name.
    return dialog.exec() == QDialog::Accepted ? dialog.NewName() : QString();
}

int FileFlow::AskSaveEditsBeforeMove(int displayedIndex) { return f_.Kvo().AskSaveEdits(displayedIndex); }

int FileFlow::ShowRenumberDialog() { return f_.Kvo().ShowRenumberDialog(); }
