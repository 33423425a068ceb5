/*
 * Connects the main window's transfer commands to the dialogs and the engine. Transfer makes sure
 * the camera has a folder, checks StartRefusal, shows the options dialog, stores and saves the
 * chosen options, then builds an Engine whose source and destination depend on the direction and
 * hands it to Run. SortByDate asks for confirmation instead of options and uses one folder as both
 * ends. Run closes the command gate, runs the progress window, reports what the engine left
 * unhandled and flushes the destination before reopening the gate.
 */
#include "transfer/forms/TransferFlow.h"

#include "app/ViewerState.h"
#include "platform/DialogService.h"
#include "platform/FileMove.h"
#include "platform/forms/BusyCursor.h"
#include "transfer/forms/Tensou.h"
#include "transfer/forms/Tensou2.h"
#include "transfer/forms/TensouSet.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>

// Parented to the main window, so Qt deletes the flow with it; the host is owned here.
TransferFlow::TransferFlow(ViewerState& state, QWidget* mainWindow, std::unique_ptr<Host> host)
    : QObject(mainWindow), state_(state), main_(mainWindow), host_(std::move(host))
{
}

TransferFlow::~TransferFlow() = default;

void TransferFlow::RefreshCaptions()
{
    for (int n = 1; n <= 3; ++n) {
        // Menu items are found by object name: TensouDtoPCMenu1..3 and TensouPCtoDMenu1..3.
        host_->MenuItem(QStringLiteral("TensouDtoPCMenu%1").arg(n))->setText(Transfer::ToComputerCaption(state_, n));
        host_->MenuItem(QStringLiteral("TensouPCtoDMenu%1").arg(n))->setText(Transfer::ToCameraCaption(state_, n));
    }
}

bool TransferFlow::CameraSettings()
{
    // The help window steps aside while the dialog opens and comes back
    // once the dialog is up, and again when it closes.
    QWidget* help = host_->HelpWindow();
    const bool helpShown = help && help->isVisible();
    if (helpShown) help->hide();
    // The dialog works on copies of the arrays, so the state changes only when it is closed with
    // 決定.
    TTensouSetForm dialog(state_.CameraName, state_.CameraFolder, Transfer::CameraBrowseStart(state_.DesktopFolder),
                          main_);
    if (helpShown) {
        // Captures the dialog by reference; it is called only during exec, while the dialog
        // exists.
        dialog.FirstActivated = [help, &dialog] {
            help->show();
            dialog.activateWindow();  // the keyboard stays with the dialog
        };
    }
    const bool decided = dialog.exec() == QDialog::Accepted;
    // The help window comes back whichever way the dialog closed.
    if (helpShown) help->show();
    if (!decided) return false;
    state_.CameraName = dialog.Names();
    state_.CameraFolder = dialog.Folders();
    host_->SaveSettings();
    RefreshCaptions();
    return true;
}

void TransferFlow::Transfer(int camera, bool toCamera)
{
    main_->repaint();
    if (state_.CameraFolder[camera].isEmpty()) {
        // With no folder for this camera the settings come first; if there is still none, the
        // transfer ends without a message.
        CameraSettings();
        if (state_.CameraFolder[camera].isEmpty()) return;
    }
    const Transfer::Mode mode = toCamera ? Transfer::Mode::ToCamera : Transfer::Mode::ToComputer;
    const QStringList refusal = Transfer::StartRefusal(state_, camera, mode);
    // When there are refusal lines they are shown and nothing else happens.
    if (!refusal.isEmpty()) return ShowMessageLines(refusal);

    // The state keeps the options as ints, and only exactly 1 counts as on.
    TTensouForm dialog({state_.TransferLockedPhotos == 1, state_.TransferMovies == 1, state_.TransferMakeDateFolders == 1},
                       toCamera, main_);
    // The label's own font measures the folder text, so it fits the pixel width SetLines passes.
    const QFontMetrics metrics(dialog.TensouLbl1->font());
    const FolderLabelRoles roles{state_.DocumentsFolder, state_.PicturesFolder, state_.DesktopFolder, 0};
    // The callback is used only inside SetLines, so its references to metrics and roles stay
    // valid.
    dialog.SetLines(Transfer::CameraLabel(state_, camera), [&](int width) {
        return Transfer::FolderLineText(state_.CurrentFolder, width, roles,
                                        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    }, toCamera);
    if (dialog.exec() != QDialog::Accepted) return;
    const TTensouForm::Options options = dialog.Values();
    // The options are stored and saved before the run, so they are kept even if the run is
    // cancelled.
    state_.TransferLockedPhotos = options.LockedPhotos ? 1 : 0;
    state_.TransferMovies = options.Movies ? 1 : 0;
    state_.TransferMakeDateFolders = options.MakeDateFolders ? 1 : 0;
    host_->SaveSettings();

    const QString cameraFolder = state_.CameraFolder[camera];
    // Into the computer the camera folder is the source and the current folder the destination;
    // toward the camera it is the reverse.
    Transfer::Engine engine(state_, mode, toCamera ? state_.CurrentFolder : cameraFolder,
                            toCamera ? cameraFolder : state_.CurrentFolder);
    Run(engine);
    // Only transfers into the computer show the transferred photos afterwards.
    if (!toCamera) Transfer::ShowTransferred(state_, engine, *host_);
}

void TransferFlow::SortByDate()
{
    main_->repaint();
    const QStringList refusal = Transfer::SortRefusal(state_);
    if (!refusal.isEmpty()) return ShowMessageLines(refusal);
    // Only an answer of 1 goes on.
    if (AskConfirm(Transfer::SortQuestion(state_.CurrentFolder)) != 1) return;
    // The photo on view is let go first, but only when it lies in the folder being sorted.
    if (state_.PhotoDisplayed() && state_.DisplayedFolder == state_.CurrentFolder) host_->ReleaseDisplayedPhoto();

    // Lives until the function returns, spanning Run and ShowTransferred.
    const Transfer::ForcedSortOptions forced(state_);
    const QString folder = state_.CurrentFolder;
    Transfer::Engine engine(state_, Transfer::Mode::SortByDate, folder, folder);
    Run(engine);
    Transfer::ShowTransferred(state_, engine, *host_);
}

void TransferFlow::Run(Transfer::Engine& engine)
{
    // The earlier gate value is saved and restored rather than set to true.
    const bool gate = state_.CommandsEnabled;
    state_.CommandsEnabled = false;  // nothing else runs while files move
    {
        // Scoped so the progress window, and with it its copy worker, is destroyed before the
        // unhandled files are reported.
        TTensou2Form progress(engine, main_);
        progress.exec();
    }
    engine.ReportUnhandled();
    // The copies left the card's photos in place and so did not wait for the
    // disk one by one; before anyone may clear the card, they are all on it.
    // The window is painted first, so the closed progress window does not
    // linger on screen during the wait.
    main_->repaint();
    {
        // The busy cursor covers the flush only.
        BusyCursor busy;
        FlushFileSystem(engine.DestinationFolder);
    }
    state_.CommandsEnabled = gate;
}
