/*
 * Wires the edit commands to the shared ViewerState and display. Each handler either builds
 * Effects through a command function and hands them to TMainForm::Apply, or opens a modal dialog
 * and applies its result. Rotation and the reset of every edit share one callback from
 * RotationMemory, which lets the thumbnail cache remember a photo's rotation. Refusals and hints
 * are shown as message lines instead of effects.
 */
#include "app/forms/EditFlow.h"

#include "app/forms/Main.h"
#include "app/forms/ViewFlow.h"
#include "display/Histogram.h"
#include "display/ZoomCommands.h"
#include "display/forms/Akarusa.h"
#include "display/forms/Bairitsu.h"
#include "display/forms/PhotoView.h"
#include "display/forms/Sharp.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailCommands.h"

EditFlow::EditFlow(TMainForm& form) : QObject(&form), f_(form)
{
    using enum CommandId;
    // N7 and N8 differ only in the boolean passed to RotateCommand; the invocation origin goes
    // along too.
    f_.On(N7, [this](const Invocation& how) { f_.Apply(RotateCommand(f_.State, false, how.Origin, RotationMemory())); });
    f_.On(N8, [this](const Invocation& how) { f_.Apply(RotateCommand(f_.State, true, how.Origin, RotationMemory())); });
    f_.On(N15, [this](const Invocation&) { ResetAllEditsCommand(); });
    f_.On(HistgramAutoMenu, [this](const Invocation&) { HistogramAutoCommand(); });
    f_.On(HistgramHandMenu, [this](const Invocation&) {
        ChooseHistogramManual(f_.State);
        f_.SaveSettings();
    });
    f_.On(HistgramClick, [this](const Invocation&) { HistogramClickCommand(); });
    f_.On(N14, [this](const Invocation& how) { AkarusaCommand(how); });
    f_.On(N17, [this](const Invocation& how) { SharpCommand(how); });
    f_.On(RitsuLbl, [this](const Invocation&) { DirectMagnificationCommand(); });
}

RememberRotationFn EditFlow::RotationMemory()
{
    // The lambda captures this, so it must not outlive the flow; it sets IgnoreNextFolderChange
    // even when no cache path is found.
    return [this](int folderNo, const QString& folder, const QString& name, std::optional<uint8_t> rotation) {
        // The cache forgets the old thumbnail and remembers the rotation.
        f_.State.IgnoreNextFolderChange = true;
        const QString cachePath = ThumbCachePath(f_.State, folderNo, folder, name);
        if (!cachePath.isEmpty()) RememberThumbRotation(cachePath, rotation);
    };
}

void EditFlow::ResetAllEditsCommand()
{
    Effects effects;
    const ResetOutcome outcome = ResetAllEdits(f_.State, effects, RotationMemory());
    // Effects are applied only when the reset is Done; every other outcome is turned into its own
    // refusal message.
    if (outcome == ResetOutcome::Done) f_.Apply(effects);
    else ShowMessageLines(ResetAllEditsRefusal(outcome));
}

void EditFlow::HistogramAutoCommand()
{
    bool drawNow = false;
    const QStringList lines = ChooseHistogramAuto(f_.State, f_.Display, drawNow);
    // Settings are saved even when a message follows, and message lines take precedence over
    // drawing the histogram now.
    f_.SaveSettings();
    if (!lines.isEmpty()) ShowMessageLines(lines);
    else if (drawNow) f_.Viewer().DrawHistogramNow();
}

void EditFlow::HistogramClickCommand()
{
    // Any answer other than Draw returns before the busy cursor appears, so the cursor shows only
    // while the histogram is drawn.
    if (OnHistogramClick(f_.State, f_.Display, false) != HistogramClick::Draw) return;
    BusyCursor busy;
    f_.Viewer().DrawHistogramNow();
}

void EditFlow::AkarusaCommand(const Invocation& how)
{
    if (!f_.State.PhotoDisplayed()) {
        ShowMessageLines({how.Origin == CommandOrigin::Button ? QStringLiteral("「明るさ」ボタンは、現在表示されている写真の")
                                                              : QStringLiteral("このメニューは、現在表示されている写真の"),
                          QStringLiteral("明るさとコントラストを調整するときに使います。"),
                          QStringLiteral("調整の結果は、プレビューで確かめながら"),
                          QStringLiteral("決めることができます。")});
        return;
    }
    // The callback redraws the displayed photo, letting the dialog preview its values on the view;
    // only acceptance marks the photo as edited.
    TAkarusaForm dialog(f_.State, f_.Display, f_.View().Zoom(), [this] { f_.Viewer().RedrawDisplayedPhoto(); }, &f_);
    if (dialog.exec() == QDialog::Accepted) f_.State.PhotoEdited = true;
}

void EditFlow::SharpCommand(const Invocation& how)
{
    Effects switched;
    switch (BeforePhotoSharpnessDialog(f_.State, switched)) {
    case PhotoDialogGate::NoPhoto:
        ShowMessageLines({how.Origin == CommandOrigin::Button ? QStringLiteral("「Sharp」ボタンは、現在表示されている写真の")
                                                              : QStringLiteral("このメニューは、現在表示されている写真の"),
                          QStringLiteral("シャープネス（輪郭補正）を、"),
                          QStringLiteral("この写真だけ個別に設定するときに使います。"),
                          QStringLiteral("写真を表示してから使ってください。")});
        return;
    case PhotoDialogGate::Panorama: ShowMessageLines(PanoramaEditLines()); return;
    case PhotoDialogGate::Declined: return;
    case PhotoDialogGate::Open: break;
    }
    f_.Apply(switched);  // switched to high quality first
    TSharpForm dialog(f_.State.PhotoSharpness, &f_);
    if (dialog.exec() != QDialog::Accepted) return;
    bool drawHistogram = false;
    // SetPhotoSharpness returns the effects to apply and sets drawHistogram; when it stays false
    // the histogram is cleared instead of drawn.
    f_.Apply(SetPhotoSharpness(f_.State, dialog.Level(), drawHistogram));
    if (drawHistogram) f_.Viewer().DrawHistogramNow();
    else f_.Viewer().ClearHistogramNow();
}

void EditFlow::DirectMagnificationCommand()
{
    // BeforeDirectMagnification may refuse. Otherwise the dialog starts from the image size and
    // the current zoom percent, and its typed text is handed to ApplyDirectMagnification.
    if (!BeforeDirectMagnification(f_.State)) return;
    TBairitsuForm dialog(f_.State.ImageWidth, f_.State.ImageHeight, f_.State.ZoomPercent, &f_);
    if (dialog.exec() != QDialog::Accepted) return;
    f_.Apply(ApplyDirectMagnification(f_.State, dialog.Text()));
}
