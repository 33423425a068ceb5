// Camera transfer and sorting into date folders from the main window: the
// menu items, the camera settings, the options asked before a run, the
// progress window, and the photos shown afterwards.
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "folders/forms/FolderPanel.h"
#include "platform/DialogService.h"
#include "platform/FileMove.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "transfer/TransferSetup.h"
#include "transfer/forms/Tensou.h"
#include "transfer/forms/Tensou2.h"
#include "transfer/forms/TensouSet.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace {

class MainAfterTransfer : public Transfer::AfterTransferView {
public:
    explicit MainAfterTransfer(TMainForm& form) : form_(form) {}
    void ShowPhotoFolderTree(int n) override { form_.Folders().Navigator().ShowPhotoFolderTree(n); }
    void DrawStrip(int direction, bool refresh) override { form_.Strip().DrawStrip(direction, refresh); }
    void OpenPhoto(int index) override { form_.OpenPhoto(index); }

private:
    TMainForm& form_;
};

}  // namespace

void TMainForm::RegisterTransferCommands()
{
    using enum CommandId;
    const CommandId toComputer[] = {TensouDtoPCMenu1, TensouDtoPCMenu2, TensouDtoPCMenu3};
    const CommandId toCamera[] = {TensouPCtoDMenu1, TensouPCtoDMenu2, TensouPCtoDMenu3};
    for (int n = 1; n <= 3; ++n) {
        On(toComputer[n - 1], [this, n](const Invocation&) { TransferCommand(n, false); });
        On(toCamera[n - 1], [this, n](const Invocation&) { TransferCommand(n, true); });
    }
    On(TensouSetteiMenu, [this](const Invocation&) { CameraSettingsCommand(); });
    On(MakeFolderMenu, [this](const Invocation&) { SortByDateCommand(); });
    // The marks say whether each camera is there at the moment the menu opens.
    if (QMenu* menu = MenuItem(QStringLiteral("TensouMenu"))->menu())
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::RefreshTransferCaptions);
}

void TMainForm::RefreshTransferCaptions()
{
    for (int n = 1; n <= 3; ++n) {
        MenuItem(QStringLiteral("TensouDtoPCMenu%1").arg(n))->setText(Transfer::ToComputerCaption(State, n));
        MenuItem(QStringLiteral("TensouPCtoDMenu%1").arg(n))->setText(Transfer::ToCameraCaption(State, n));
    }
}

bool TMainForm::CameraSettingsCommand()
{
    const bool helpShown = helpForm_ && helpForm_->isVisible();
    if (helpShown) helpForm_->hide();
    TTensouSetForm dialog(State.CameraName, State.CameraFolder, Transfer::CameraBrowseStart(State.DesktopFolder),
                          this);
    const bool decided = dialog.exec() == QDialog::Accepted;
    if (helpShown) helpForm_->show();
    if (!decided) return false;
    State.CameraName = dialog.Names();
    State.CameraFolder = dialog.Folders();
    SaveSettings();
    RefreshTransferCaptions();
    return true;
}

void TMainForm::TransferCommand(int camera, bool toCamera)
{
    repaint();
    if (State.CameraFolder[camera].isEmpty()) {
        CameraSettingsCommand();
        if (State.CameraFolder[camera].isEmpty()) return;
    }
    const Transfer::Mode mode = toCamera ? Transfer::Mode::ToCamera : Transfer::Mode::ToComputer;
    const QStringList refusal = Transfer::StartRefusal(State, camera, mode);
    if (!refusal.isEmpty()) return ShowMessageLines(refusal);

    TTensouForm dialog({State.TransferLockedPhotos == 1, State.TransferMovies == 1, State.TransferMakeDateFolders == 1},
                       toCamera, this);
    const QFontMetrics metrics(dialog.TensouLbl1->font());
    const FolderLabelRoles roles{State.DocumentsFolder, State.PicturesFolder, State.DesktopFolder, 0};
    dialog.SetLines(Transfer::CameraLabel(State, camera), [&](int width) {
        return Transfer::FolderLineText(State.CurrentFolder, width, roles,
                                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    }, toCamera);
    if (dialog.exec() != QDialog::Accepted) return;
    const TTensouForm::Options options = dialog.Values();
    State.TransferLockedPhotos = options.LockedPhotos ? 1 : 0;
    State.TransferMovies = options.Movies ? 1 : 0;
    State.TransferMakeDateFolders = options.MakeDateFolders ? 1 : 0;
    SaveSettings();

    const QString cameraFolder = State.CameraFolder[camera];
    Transfer::Engine engine(State, mode, toCamera ? State.CurrentFolder : cameraFolder,
                            toCamera ? cameraFolder : State.CurrentFolder);
    RunTransfer(engine);
    MainAfterTransfer view(*this);
    if (!toCamera) Transfer::ShowTransferred(State, engine, view);
}

void TMainForm::SortByDateCommand()
{
    repaint();
    const QStringList refusal = Transfer::SortRefusal(State);
    if (!refusal.isEmpty()) return ShowMessageLines(refusal);
    if (AskConfirm(Transfer::SortQuestion(State.CurrentFolder)) != 1) return;
    // The photo on view is about to move.
    if (State.PhotoDisplayed() && State.DisplayedFolder == State.CurrentFolder) ClearDisplay(State, *this, false);

    const Transfer::ForcedSortOptions forced(State);
    const QString folder = State.CurrentFolder;
    Transfer::Engine engine(State, Transfer::Mode::SortByDate, folder, folder);
    RunTransfer(engine);
    MainAfterTransfer view(*this);
    Transfer::ShowTransferred(State, engine, view);
}

void TMainForm::RunTransfer(Transfer::Engine& engine)
{
    const bool gate = State.CommandsEnabled;
    State.CommandsEnabled = false;  // nothing else runs while files move
    {
        TTensou2Form progress(engine, this);
        progress.exec();
    }
    // The copies left the card's photos in place and so did not wait for the
    // disk one by one; before anyone may clear the card, they are all on it.
    {
        BusyCursor busy;
        FlushFileSystem(engine.DestinationFolder);
    }
    State.CommandsEnabled = gate;
}
