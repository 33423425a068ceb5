// What each command of the map does in the main window, the gate every
// command passes, and the one place where a command's effects are carried out.
#include "app/MenuChoices.h"
#include "app/PluginServices.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "display/AdjustCommands.h"
#include "display/Histogram.h"
#include "display/ZoomCommands.h"
#include "display/forms/Akarusa.h"
#include "display/forms/Bairitsu.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "display/forms/Sharp.h"
#include "display/forms/Susie.h"
#include "folders/SortCommands.h"
#include "folders/forms/FolderPanel.h"
#include "kvo/KvoNames.h"
#include "layout/forms/SizeInput.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/Strip.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailCommands.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "thumbnails/forms/WideThumb.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

namespace {

struct HelpText {
    CommandId id;
    const char* heading;
    const char* file;
};

const HelpText helpTexts[] = {
    {CommandId::HajimeteMenu, "◎「Kuvolia」を使ってできること", "Kvodat/Hajimete.txt"},
    {CommandId::KeybordMenu, "◎キーボードでの操作一覧", "Kvodat/Keybord.txt"},
    {CommandId::ChuuiMenu, "◎使用上の注意点", "Kvodat/Chuui.txt"},
    {CommandId::HosokuMenu, "◎より楽しく使うための補足説明", "Kvodat/Hosoku.txt"},
};

}  // namespace

void TMainForm::On(CommandId id, std::function<void(const Invocation&)> handler)
{
    commands_.insert(int(id), std::move(handler));
}

void TMainForm::RegisterCommands()
{
    using enum CommandId;
    auto apply = [this](auto command) { return [this, command](const Invocation&) { Apply(command(State)); }; };

    for (const HelpText& help : helpTexts) On(help.id, [this, id = help.id](const Invocation&) { ShowHelpText(id); });
    On(ManualMenu, [this](const Invocation&) { OpenLocalPage(QStringLiteral("Manual/index.html")); });
    On(HomePageMenu, [this](const Invocation&) { OpenLocalPage(QStringLiteral("Homepage.html")); });
    On(HelpHomepageMenu, [this](const Invocation&) { OpenLocalPage(QStringLiteral("Homepage.html")); });
    On(VerMnu, [](const Invocation&) { ShowMessageLines({QStringLiteral("「Kuvolia」ver1.00")}); });
    for (const auto& [id, mode] : MenuChoices::Size) On(id, [this, mode](const Invocation&) { SizeMenuClick(mode); });
    On(SizeNiniMenu, [this](const Invocation&) { SizeNiniCommand(); });
    On(SusieMenu, [this](const Invocation&) { RunSusieForm(this, LoadedPlugins(), State.ProgramFolder); });

    On(FNameMenu, apply(FNameMenuClick));
    On(TimeMenu, apply(TimeMenuClick));
    On(ExifMenu, apply(ExifMenuClick));
    On(NarabiLeftMenu, apply(NarabiLeftMenuClick));
    On(NarabiRightMenu, apply(NarabiRightMenuClick));
    On(NarabikaeLbl, apply(NarabikaeLblClick));

    for (const auto& [id, mode] : MenuChoices::Quality)
        On(id, [this, mode](const Invocation&) { Apply(SetQualityMode(State, mode)); });
    On(GashitsuModeLbl, [this](const Invocation&) { Apply(ToggleQualityMode(State, false)); });
    On(N9, [this](const Invocation& how) {
        if (how.Origin != CommandOrigin::Key) return Apply(ToggleWideMode(State));
        WithCursorOnSelection([this] { Apply(ToggleWideMode(State)); });
        ThumbPnl->ClearHighlight();
    });
    for (const auto& [id, effect] : MenuChoices::Effect)
        On(id, [this, effect](const Invocation&) { Apply(ChangeGlobalEffect(State, effect)); });
    On(KoukaLbl, [this](const Invocation&) { Apply(CycleGlobalEffect(State, false)); });
    for (const auto& [id, level] : MenuChoices::Sharpness)
        On(id, [this, level](const Invocation&) { Apply(ChangeGlobalSharpness(State, level)); });
    On(SharpLbl, [this](const Invocation&) { Apply(CycleGlobalSharpness(State, false)); });
    On(SPSetsumeiMenu, [](const Invocation&) { ShowMessageLines(GlobalSharpnessExplanation()); });
    On(HistgramAutoMenu, [this](const Invocation&) { HistogramAutoCommand(); });
    On(HistgramHandMenu, [this](const Invocation&) {
        ChooseHistogramManual(State);
        SaveSettings();
    });
    On(HistgramClick, [this](const Invocation&) { HistogramClickCommand(); });

    On(ExifKaitenMenu, [this](const Invocation&) { Apply(ToggleFollowExifOrientation(State)); });
    On(N7, [this](const Invocation& how) { Rotate(false, how); });
    On(N8, [this](const Invocation& how) { Rotate(true, how); });
    On(N10, [this](const Invocation& how) { Apply(ZoomStepCommand(State, true, how.Shift, how.Origin)); });
    On(N12, [this](const Invocation& how) { Apply(ZoomStepCommand(State, false, how.Shift, how.Origin)); });
    On(N13, [this](const Invocation& how) { Apply(EndZoomCommand(State, how.Origin)); });
    On(N14, [this](const Invocation& how) { AkarusaCommand(how); });
    On(N17, [this](const Invocation& how) { SharpCommand(how); });
    On(N15, [this](const Invocation&) { ResetAllEditsCommand(); });
    On(kvo1, [this](const Invocation& how) { KvoCommand(how); });
    On(RitsuLbl, [this](const Invocation&) { DirectMagnificationCommand(); });

    On(MSlideMenu, [this](const Invocation&) { SlideshowCommand(); });
    On(N47, [this](const Invocation&) { OpenFullScreen(false); });

    On(ThumbnailMenu, [this](const Invocation&) { RefreshThumbnailCommand(); });
    On(N26, [this](const Invocation&) { RefreshFolderThumbnailsCommand(); });

    On(NextPhoto, [this](const Invocation& how) { OnPhotoStep(true, how); });
    On(PreviousPhoto, [this](const Invocation& how) { OnPhotoStep(false, how); });
    // A direction flag, not a member-function pointer: GCC 12 with the address
    // sanitizer reported a stack read outside any object when the captured
    // pointer was called (and warned that it may be uninitialised).
    auto strip = [this](bool forward, int step) {
        return [this, forward, step](const Invocation&) {
            ThumbPnl->ClearHighlight();
            if (forward) ThumbPnl->ScrollForward(step);
            else ThumbPnl->ScrollBack(step);
        };
    };
    On(ScrollStripBack1, strip(false, 1));
    On(ScrollStripForward1, strip(true, 1));
    On(ScrollStripBack8, strip(false, 8));
    On(ScrollStripForward8, strip(true, 8));
    On(WideThumbnails, [this](const Invocation&) { OpenWideThumbs(); });
    On(StripToFirst, [this](const Invocation&) { ThumbPnl->ToFirst(); });
    On(StripToLast, [this](const Invocation&) { ThumbPnl->ToLast(); });
    On(NextFolder, [this](const Invocation&) {
        DummyBtn->setFocus();
        FolderPnl->Navigator().NextFolder(FolderPnl->SelectedTreeNode());
    });
    On(PreviousFolder, [this](const Invocation&) {
        DummyBtn->setFocus();
        FolderPnl->Navigator().PreviousFolder(FolderPnl->SelectedTreeNode());
    });
}

void TMainForm::Run(CommandId id, const Invocation& how)
{
    Carry(id, how, CheckCommandGate(State, SpecOf(id), how));
    // A radio item that was refused or changed nothing shows the mode as it is.
    if (how.Origin == CommandOrigin::Menu) SyncMenuChecks();
}

void TMainForm::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<KeyBinding> binding = CommandOfKey(key, modifiers, State.StripDirection);
    if (!binding) return;
    Carry(binding->Id, binding->How,
          CheckCommandGate(State, SpecOf(binding->Id), binding->How, binding->NoPhotoLines, key));
}

void TMainForm::Carry(CommandId id, const Invocation& how, const GateResult& gate)
{
    switch (gate.Outcome) {
    case GateOutcome::Run:
        if (const auto it = commands_.constFind(int(id)); it != commands_.cend()) (*it)(how);
        break;
    case GateOutcome::Explain: ShowMessageLines(gate.Lines); break;
    case GateOutcome::StopSlideshow: StopSlideshow(); break;
    case GateOutcome::SkipSlideWait: State.SkipWaitRequest = true; break;
    case GateOutcome::Ignore: break;
    }
}

void TMainForm::Apply(const Effects& e)
{
    if (!e.Done) return;
    if (e.FocusDummy) DummyBtn->setFocus();
    SyncMenuChecks();
    HenshuPnl->SetWideChecked(State.WideMode);
    if (e.SaveSettings) SaveSettings();
    if (e.RefreshModeLabels) RefreshModeLabels();
    if (e.RefreshSortIndicator) FolderPnl->RefreshSortIndicator();
    if (e.RedrawStrip != 0) ThumbPnl->DrawStrip(e.RedrawStrip, true);
    if (e.LeavePanorama) return LeavePanorama();
    if (e.Render != Rerender::None) {
        BusyCursor busy;
        const bool gate = State.CommandsEnabled;
        State.CommandsEnabled = false;  // no command runs while the picture is rebuilt
        if (e.Render == Rerender::ZoomView) RenderZoomCurrent();
        else RenderCurrent();
        State.CommandsEnabled = gate;
    } else if (e.SharpenOnly) {
        ApplySharpnessToView(State, Display, ViewImg->Picture());
        ViewImg->update();
    }
    if (e.RedrawComments) comments_->RedrawAll();
    if (e.Repaint) repaint();
}

void TMainForm::OnPhotoStep(bool next, const Invocation& how)
{
    DummyBtn->setFocus();
    const Strip::Step step = next ? Strip::NextPhotoStep(State, how.Shift) : Strip::PreviousPhotoStep(State, how.Shift);
    if (step.moved) ThumbPnl->DrawStrip(step.drawDirection, false);
    if (!step.open) return;
    auto open = [this] {
        ThumbPnl->ClearHighlight();
        OpenPhoto(State.CurrentPhoto);
    };
    if (how.KeepCursor) open();
    else WithCursorOnSelection(open);
}

void TMainForm::WithCursorOnSelection(const std::function<void()>& work)
{
    // The mouse waits on the selection frame while the photo changes, so the
    // hover does not jump to whatever cell slides under it.
    const QPoint saved = QCursor::pos();
    QWidget* savedControl = ThumbPnl->HoverControl();
    QCursor::setPos(ThumbPnl->SelectionCentre());
    work();
    ThumbPnl->SetHoverControl(savedControl);
    QCursor::setPos(saved);
}

void TMainForm::OpenWideThumbs()
{
    if (!State.CommandsEnabled) return;
    wideThumbForm_->Open(QRect(ThumbPnl->mapToGlobal(QPoint(0, 0)), ThumbPnl->size()));
}

void TMainForm::OpenCell(int cell)
{
    if (!State.CommandsEnabled || cell < 1 || cell > TWideThumbForm::LastCell) return;
    const int p = Strip::CellEntry(State.CurrentPhoto, cell, State.StripDirection);
    if (p < 1 || p > State.PhotoCount || State.PhotoList[p].Name.isEmpty()) return;
    const int old = State.CurrentPhoto;
    State.CurrentPhoto = p;
    Strip::StorePosition(State);
    ThumbPnl->DrawStrip(p < old ? -1 : 1, false);
    OpenPhoto(State.CurrentPhoto);
    ThumbPnl->SkipNextCellMove();
}

RememberRotationFn TMainForm::RotationMemory()
{
    return [this](int folderNo, const QString& folder, const QString& name, std::optional<uint8_t> rotation) {
        // The cache forgets the old thumbnail and remembers the rotation.
        State.IgnoreNextFolderChange = true;
        const QString cachePath = ThumbCachePath(State, folderNo, folder, name);
        if (!cachePath.isEmpty()) RememberThumbRotation(cachePath, rotation);
    };
}

void TMainForm::Rotate(bool right, const Invocation& how)
{
    Apply(RotateCommand(State, right, how.Origin, RotationMemory()));
}

void TMainForm::ResetAllEditsCommand()
{
    Effects effects;
    const ResetOutcome outcome = ResetAllEdits(State, effects, RotationMemory());
    if (outcome == ResetOutcome::Done) Apply(effects);
    else ShowMessageLines(ResetAllEditsRefusal(outcome));
}

void TMainForm::HistogramAutoCommand()
{
    bool drawNow = false;
    const QStringList lines = ChooseHistogramAuto(State, Display, drawNow);
    SaveSettings();
    if (!lines.isEmpty()) ShowMessageLines(lines);
    else if (drawNow) DrawHistogramNow();
}

void TMainForm::HistogramClickCommand()
{
    if (OnHistogramClick(State, Display, false) != HistogramClick::Draw) return;
    BusyCursor busy;
    DrawHistogramNow();
}

void TMainForm::AkarusaCommand(const Invocation& how)
{
    if (!State.PhotoDisplayed()) {
        ShowMessageLines({how.Origin == CommandOrigin::Button ? QStringLiteral("「明るさ」ボタンは、現在表示されている写真の")
                                                              : QStringLiteral("このメニューは、現在表示されている写真の"),
                          QStringLiteral("明るさとコントラストを調整するときに使います。"),
                          QStringLiteral("調整の結果は、プレビューで確かめながら"),
                          QStringLiteral("決めることができます。")});
        return;
    }
    TAkarusaForm dialog(State, Display, ViewImg->Zoom(), [this] { RedrawDisplayedPhoto(); }, this);
    if (dialog.exec() == QDialog::Accepted) State.PhotoEdited = true;
}

void TMainForm::SharpCommand(const Invocation& how)
{
    Effects switched;
    switch (BeforePhotoSharpnessDialog(State, switched)) {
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
    Apply(switched);  // switched to high quality first
    TSharpForm dialog(State.PhotoSharpness, this);
    if (dialog.exec() != QDialog::Accepted) return;
    bool drawHistogram = false;
    Apply(SetPhotoSharpness(State, dialog.Level(), drawHistogram));
    if (drawHistogram) DrawHistogramNow();
    else ClearHistogramNow();
}

void TMainForm::DirectMagnificationCommand()
{
    if (!BeforeDirectMagnification(State)) return;
    TBairitsuForm dialog(State.ImageWidth, State.ImageHeight, State.ZoomPercent, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Apply(ApplyDirectMagnification(State, dialog.Text()));
}

void TMainForm::SizeMenuClick(int windowSizeMode)
{
    repaint();
    State.WindowSizeMode = uint8_t(windowSizeMode);
    SyncMenuChecks();
    SaveSettings();
    ApplyWindowSize();
}

void TMainForm::SizeNiniCommand()
{
    repaint();
    TSizeInputForm dialog(State, this);
    if (dialog.exec() != QDialog::Accepted) return;
    State.WindowSizeMode = uint8_t(SizeInput::ModeForChoice(dialog.Choice()));
    State.CustomViewWidth = dialog.ViewWidth();
    State.CustomViewHeight = dialog.ViewHeight();
    SyncMenuChecks();
    SaveSettings();
    ApplyWindowSize();
}

void TMainForm::RefreshThumbnailCommand()
{
    // Without a photo it explains itself and still reads the folder again.
    BusyCursor busy;
    if (RefreshThumbnail(State)) ThumbPnl->DrawStrip(1, true);
}

void TMainForm::RefreshFolderThumbnailsCommand()
{
    if (State.CurrentFolder.isEmpty()) {
        ShowMessageLines(ThumbnailText::RefreshFolderNeedsFolder);
        return;
    }
    BusyCursor busy;
    if (RefreshFolderThumbnails(State)) ThumbPnl->DrawStrip(1, true);
}

void TMainForm::ShowHelpText(CommandId id)
{
    for (const HelpText& help : helpTexts) {
        if (help.id != id) continue;
        const QString path = ProgramFolders::FindDataFile(State.ProgramFolder, QLatin1String(help.file));
        // Choosing the first help again only brings it forward, keeping the place.
        helpForm_->ShowText(QString::fromUtf8(help.heading), path, id == CommandId::HajimeteMenu);
        return;
    }
}

void TMainForm::OpenLocalPage(const QString& relativePath)
{
    const QString path = ProgramFolders::FindDataFile(State.ProgramFolder, relativePath);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessageLines({QStringLiteral("ページを開けませんでした。"), path});
}
