// Deleting, renaming and moving photos from the main window: the commands,
// the drops of a strip cell or the view image onto the folder tree, and
// what the file commands ask of the window.
#include "app/forms/Main.h"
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
#include <QFontMetrics>

namespace {

// A key press stays Key; every other origin, buttons included, counts as Menu for the file
// commands.
FileCommandOrigin originOf(const Invocation& how)
{
    return how.Origin == CommandOrigin::Key ? FileCommandOrigin::Key : FileCommandOrigin::Menu;
}

}  // namespace

void TMainForm::RegisterFileCommands()
{
    On(CommandId::DeleteMenu, [this](const Invocation& how) {
        // repaint() draws the window at once, before the delete command runs; the rename command
        // does the same.
        repaint();
        DeleteCommand(State, *this, originOf(how));
    });
    On(CommandId::RenameMenu, [this](const Invocation& how) {
        repaint();
        RenameCommand(State, *this, originOf(how));
    });

    // One static launcher serves every lambda below. Its static storage lasts as long as the
    // program, so the lambdas use it without capturing it.
    static DesktopLauncher launcher;
    const CommandId apps[] = {CommandId::MApp1Menu, CommandId::MApp2Menu, CommandId::MApp3Menu};
    // n is 1-based: MApp1Menu opens application 1. AppSetCommand is passed as a callback that
    // OpenInApplication may call.
    for (int n = 1; n <= 3; ++n)
        On(apps[n - 1], [this, n](const Invocation&) { OpenInApplication(State, n, [this] { AppSetCommand(); }, launcher); });
    On(CommandId::MNewOpenMenu, [this](const Invocation&) {
        // The new window is started from the running executable's own path, with SaveSettings
        // passed as a callback.
        OpenInNewWindow(State, QCoreApplication::applicationFilePath(), [this] { SaveSettings(); }, launcher);
    });
    On(CommandId::MIEOpenMenu, [this](const Invocation&) { OpenInDefaultProgram(State, launcher); });
    On(CommandId::MAppSetMenu, [this](const Invocation&) { AppSetCommand(); });
    connect(FolderPnl, &TFolderPanel::explorerPressed, this, [this] {
        // The button does nothing while commands are disabled, and an empty folder from
        // ExplorerFolder opens nothing.
        if (!State.CommandsEnabled) return;
        const QString folder = ExplorerFolder(State);
        if (!folder.isEmpty()) launcher.OpenWithDefault(folder);
    });
}

// The dialog starts from the current paths. Only on Accept are the new paths stored, saved, and
// shown in the menu captions.
void TMainForm::AppSetCommand()
{
    TAppSetForm dialog(State.ExternalAppPath, State, this);
    if (dialog.exec() != QDialog::Accepted) return;
    State.ExternalAppPath = dialog.Paths();
    SaveSettings();
    SetMenuCaptions();
}

void TMainForm::ConnectFileDrops()
{
    connect(ThumbPnl, &TThumbPanel::cellDropped, this, &TMainForm::DropCellOnTree);
    connect(ViewImg, &TPhotoView::photoDropped, this, &TMainForm::DropViewOnTree);
    connect(FolderPnl, &TFolderPanel::folderMenuRequested, this, &TMainForm::FolderMenu);
}

void TMainForm::FolderMenu(const QPoint& anchor)
{
    const QString folder = State.CurrentFolder;
    // Acts only when commands are enabled, a photo folder slot is selected (number 1 or more), and
    // the current folder contains '/' and exists as a directory.
    if (!State.CommandsEnabled || State.PhotoFolderNo < 1 || !folder.contains(u'/') || !QFileInfo(folder).isDir())
        return;
    switch (ShowFolderDialog(folder, true, anchor)) {
    case TFolderForm::DeleteResult: FolderPnl->Navigator().DeleteTreeFolder(); break;
    // After a new folder is made, the dialog opens again for it without buttons. If MakeTreeFolder
    // returns an empty string, nothing more happens.
    case TFolderForm::NewFolderResult: {
        const QString made = FolderPnl->Navigator().MakeTreeFolder();
        if (!made.isEmpty()) ShowFolderDialog(made, false, anchor);
        break;
    }
    default: break;
    }
}

int TMainForm::ShowFolderDialog(const QString& folder, bool withButtons, const QPoint& anchor)
{
    // The hooks run after a disk folder is renamed: save the settings, redraw the tree and folder
    // labels, and move favourite photo paths from the old folder to the new one, reporting if the
    // favourites cannot be written.
    const FolderRenameHooks hooks{
        [this] { SaveSettings(); },
        [this] {
            FolderPnl->Navigator().ShowPhotoFolderTree(State.PhotoFolderNo);
            FolderPnl->RefreshFolderLabels();
        },
        [this](const QString& from, const QString& to) {
            if (!FavoriteStore::RewritePhotoPaths(State.ProgramFolder, from, to))
                ShowMessageLines({QStringLiteral("お気に入りのファイルを保存できませんでした。")});
        },
    };
    TFolderForm dialog(folder, withButtons, anchor, frameGeometry(),
                       [this, folder, hooks](const QString& typed) { return RenameDiskFolder(State, folder, typed, hooks); },
                       this);
    // The label text is measured with the dialog label's own font, and the folder panel's width is
    // passed as a limit for FolderLabelText.
    const QFontMetrics metrics(dialog.FolderLbl->font());
    const FolderLabelLines lines =
        FolderLabelText(folder, 0, {State.DocumentsFolder, State.PicturesFolder, State.DesktopFolder, FolderPnl->width()},
                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    dialog.FolderLbl->setText(FolderDialogLabel(lines.Line1, lines.Line2));
    return dialog.exec();
}

void TMainForm::DropCellOnTree(int cell, const QPoint& globalPos)
{
    const FolderNode* node = FolderPnl->NodeAtGlobal(globalPos);
    if (!node || !State.CommandsEnabled) return;
    // CellEntry turns the dropped cell into a photo entry from the current photo and the strip
    // direction.
    const int entry = Strip::CellEntry(State.CurrentPhoto, cell, State.StripDirection);
    BusyCursor busy;
    DropStripEntry(State, *this, FolderPnl->Navigator().Model(), node, entry);
}

void TMainForm::DropViewOnTree(const QPoint& globalPos)
{
    const FolderNode* node = FolderPnl->NodeAtGlobal(globalPos);
    // A drop from the view is ignored while zoomed or in any panorama mode (PanoramaMode not 0).
    if (!node || !State.CommandsEnabled || State.ZoomActive || State.PanoramaMode != 0) return;
    BusyCursor busy;
    DropViewImage(State, *this, FolderPnl->Navigator().Model(), node);
}

void TMainForm::BlankView()
{
    // The histogram is cleared before the view turns grey, and repaint() shows both at once.
    ClearHistogramNow();
    ViewImg->FillGrey();
    repaint();
}

void TMainForm::DrawStrip(int direction, bool refresh) { ThumbPnl->DrawStrip(direction, refresh); }

void TMainForm::ShowFileNameLabels(const QString& name) { ExifPnl->ShowFileName(name); }

QString TMainForm::AskNewPhotoName(const QString& name)
{
    TRenameForm dialog(name, this);
    // A cancelled dialog gives an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.NewName() : QString();
}

int TMainForm::AskSaveEditsBeforeMove(int displayedIndex) { return AskSaveEdits(displayedIndex); }
