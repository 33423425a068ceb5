// The command map of the main window: the gate every command passes, the
// one place where a command's effects are carried out, and the commands
// that belong to no flow (help, window size, display modes, thumbnails).
#include "app/MenuChoices.h"
#include "app/PluginServices.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "app/forms/SlideshowFlow.h"
#include "app/forms/ViewFlow.h"
#include "display/AdjustCommands.h"
#include "display/ColourCommands.h"
#include "display/Render.h"
#include "display/ZoomCommands.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/PhotoView.h"
#include "display/forms/Susie.h"
#include "fileops/OtherApps.h"
#include "fileops/forms/DesktopLauncher.h"
#include "folders/SortCommands.h"
#include "folders/forms/FolderPanel.h"
#include "layout/forms/SizeInput.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/BusyCursor.h"
#include "thumbnails/ThumbnailCommands.h"
#include "thumbnails/forms/ThumbPanel.h"


namespace {

// Commands that move through the list: they replace a photo still decoding
// rather than wait for it. Every other command acts on the photo asked for,
// so it waits until that photo is on view.
bool StepsPastPendingPhoto(CommandId id)
{
    using enum CommandId;
    switch (id) {
    case NextPhoto: case PreviousPhoto: case ScrollStripBack1: case ScrollStripForward1:
    case ScrollStripBack8: case ScrollStripForward8: case StripToFirst: case StripToLast:
    // WideThumbnails is in this list too, so opening the wide thumbnail view does not wait for a
    // decode.
    case NextFolder: case PreviousFolder: case WideThumbnails: return true;
    default: return false;
    }
}


// Pairs a help command with its heading and data file. RegisterCommands walks the table below to
// register one handler per row.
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

void ShowHelpText(TMainForm& f, const HelpText& help)
{
    // The data file is looked up under the program folder. If the file cannot be opened, ShowText
    // shows its path inside the window.
    const QString path = ProgramFolders::FindDataFile(f.State.ProgramFolder, QLatin1String(help.file));
    // Choosing the first help again only brings it forward, keeping the place.
    f.HelpForm()->ShowText(QString::fromUtf8(help.heading), path, help.id == CommandId::HajimeteMenu);
}

void OpenLocalPage(const TMainForm& f, const QString& relativePath)
{
    // One launcher is made on first use and kept for the rest of the run.
    static DesktopLauncher launcher;
    OpenPageOrSay(launcher, ProgramFolders::FindDataFile(f.State.ProgramFolder, relativePath));
}

// The window takes the size just stored in the settings.
void ResizeWindow(TMainForm& f)
{
    // The order is menu checks, then the settings file, then the resize, so the window takes the
    // mode already in State.
    f.SyncMenuChecks();
    f.SaveSettings();
    f.ApplyWindowSize();
}

void SizeMenuClick(TMainForm& f, int windowSizeMode)
{
    f.repaint();
    f.State.WindowSizeMode = uint8_t(windowSizeMode);
    ResizeWindow(f);
}

void SizeNiniCommand(TMainForm& f)
{
    f.repaint();
    TSizeInputForm dialog(f.State, &f);
    // Cancelling leaves the size mode and the custom width and height as they were.
    if (dialog.exec() != QDialog::Accepted) return;
    // The mode and both sizes are all taken from the dialog before a single resize.
    f.State.WindowSizeMode = uint8_t(SizeInput::ModeForChoice(dialog.Choice()));
    f.State.CustomViewWidth = dialog.ViewWidth();
    f.State.CustomViewHeight = dialog.ViewHeight();
    ResizeWindow(f);
}

void RefreshThumbnailCommand(TMainForm& f)
{
    // Without a photo it explains itself and still reads the folder again.
    BusyCursor busy;
    if (RefreshThumbnail(f.State)) f.Strip().DrawStrip(1, true);
}

void RefreshFolderThumbnailsCommand(TMainForm& f)
{
    // Without a current folder, the command only explains itself and refreshes nothing.
    if (f.State.CurrentFolder.isEmpty()) {
        ShowMessageLines(ThumbnailText::RefreshFolderNeedsFolder);
        return;
    }
    BusyCursor busy;
    // The strip redraws only when the refresh returns true.
    if (RefreshFolderThumbnails(f.State)) f.Strip().DrawStrip(1, true);
}

}  // namespace

void TMainForm::On(CommandId id, std::function<void(const Invocation&)> handler)
{
    // QHash::insert replaces any handler already held for the id, so the last registration wins.
    commands_.insert(int(id), std::move(handler));
}

void TMainForm::RegisterCommands()
{
    using enum CommandId;
    // apply turns a function of State into a handler. The handler runs that function and carries
    // out the Effects it returns.
    auto apply = [this](auto command) { return [this, command](const Invocation&) { Apply(command(State)); }; };

    // help refers into the namespace-scope table, which lives for the whole run, so capturing it
    // by reference stays valid.
    for (const HelpText& help : helpTexts) On(help.id, [this, &help](const Invocation&) { ShowHelpText(*this, help); });
    On(ManualMenu, [this](const Invocation&) { OpenLocalPage(*this, QStringLiteral("Manual/index.html")); });
    On(HomePageMenu, [this](const Invocation&) { OpenLocalPage(*this, QStringLiteral("Homepage.html")); });
    // Two menu ids open the same local page.
    On(HelpHomepageMenu, [this](const Invocation&) { OpenLocalPage(*this, QStringLiteral("Homepage.html")); });
    On(VerMnu, [](const Invocation&) { ShowMessageLines({QStringLiteral("「Kuvolia」ver1.00")}); });
    // Each table row gets its own handler, with its mode captured by value.
    for (const auto& [id, mode] : MenuChoices::Size)
        On(id, [this, mode](const Invocation&) { SizeMenuClick(*this, mode); });
    On(SizeNiniMenu, [this](const Invocation&) { SizeNiniCommand(*this); });
    On(SusieMenu, [this](const Invocation&) {
        RunSusieForm(this, LoadedPlugins(), RefusedPlugins(), State.ProgramFolder);
    });

    On(FNameMenu, apply(FNameMenuClick));
    On(TimeMenu, apply(TimeMenuClick));
    On(ExifMenu, apply(ExifMenuClick));
    On(NarabiLeftMenu, apply(NarabiLeftMenuClick));
    On(NarabiRightMenu, apply(NarabiRightMenuClick));
    On(NarabikaeLbl, apply(NarabikaeLblClick));

    for (const auto& [id, mode] : MenuChoices::Quality)
        On(id, [this, mode](const Invocation&) { Apply(SetQualityMode(State, mode)); });
    // The label click and the menu items both change quality, but through different state
    // functions.
    On(GashitsuModeLbl, [this](const Invocation&) { Apply(ToggleQualityMode(State, false)); });
    for (const auto& [id, effect] : MenuChoices::Effect)
        On(id, [this, effect](const Invocation&) { Apply(ChangeGlobalEffect(State, effect)); });
    On(KoukaLbl, [this](const Invocation&) { Apply(CycleGlobalEffect(State, false)); });
    for (const auto& [id, level] : MenuChoices::Sharpness)
        On(id, [this, level](const Invocation&) { Apply(ChangeGlobalSharpness(State, level)); });
    On(SharpLbl, [this](const Invocation&) { Apply(CycleGlobalSharpness(State, false)); });
    On(SPSetsumeiMenu, [](const Invocation&) { ShowMessageLines(GlobalSharpnessExplanation()); });
    On(ExifKaitenMenu, [this](const Invocation&) { Apply(ToggleFollowExifOrientation(State)); });
    On(ColourMenu, [this](const Invocation&) { Apply(ToggleColourManagement(State)); });
    // N10 and N12 share one zoom function with opposite direction flags. Shift and the origin pass
    // straight through.
    On(N10, [this](const Invocation& how) { Apply(ZoomStepCommand(State, true, how.Shift, how.Origin)); });
    On(N12, [this](const Invocation& how) { Apply(ZoomStepCommand(State, false, how.Shift, how.Origin)); });
    On(N13, [this](const Invocation& how) { Apply(EndZoomCommand(State, how.Origin)); });

    On(ThumbnailMenu, [this](const Invocation&) { RefreshThumbnailCommand(*this); });
    On(N26, [this](const Invocation&) { RefreshFolderThumbnailsCommand(*this); });
}

void TMainForm::Run(CommandId id, const Invocation& how)
{
    // Before the gate, which asks whether a photo is on view.
    if (!StepsPastPendingPhoto(id)) viewer_->SettleOpen();
    // From State, the command's spec and the invocation, the gate chooses to run, explain, stop or
    // skip; Carry acts on that choice.
    Carry(id, how, CheckCommandGate(State, SpecOf(id), how));
    // A radio item that was refused or changed nothing shows the mode as it is.
    if (how.Origin == CommandOrigin::Menu) SyncMenuChecks();
}

void TMainForm::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with no binding for the current strip direction do nothing. A binding brings its own
    // invocation and no-photo lines, and the gate also gets the key.
    const std::optional<KeyBinding> binding = CommandOfKey(key, modifiers, State.StripDirection);
    if (!binding) return;
    if (!StepsPastPendingPhoto(binding->Id)) viewer_->SettleOpen();
    Carry(binding->Id, binding->How,
          CheckCommandGate(State, SpecOf(binding->Id), binding->How, binding->NoPhotoLines, key));
}

void TMainForm::Carry(CommandId id, const Invocation& how, const GateResult& gate)
{
    // Only the Run outcome reaches the registered handler, and an id with no handler then does
    // nothing. The other outcomes never call the handler.
    switch (gate.Outcome) {
    case GateOutcome::Run:
        if (const auto it = commands_.constFind(int(id)); it != commands_.cend()) (*it)(how);
        break;
    case GateOutcome::Explain: ShowMessageLines(gate.Lines); break;
    case GateOutcome::StopSlideshow: slideshow_->Stop(); break;
    // This only sets a flag in State; nothing here waits for it.
    case GateOutcome::SkipSlideWait: State.SkipWaitRequest = true; break;
    case GateOutcome::Ignore: break;
    }
}

void TMainForm::Apply(const Effects& e)
{
    // Effects with Done unset change nothing, not even the menu checks.
    if (!e.Done) return;
    if (e.FocusDummy) FocusDummy();
    // Menu checks and the wide checkbox are synced for every effect that is done, whatever else it
    // asks for.
    SyncMenuChecks();
    HenshuPnl->SetWideChecked(State.WideMode);
    if (e.SaveSettings) SaveSettings();
    if (e.RefreshModeLabels) viewer_->RefreshModeLabels();
    if (e.RefreshSortIndicator) FolderPnl->RefreshSortIndicator();
    if (e.RedrawStrip != 0) ThumbPnl->DrawStrip(e.RedrawStrip, true);
    // Leaving panorama returns early, skipping any render, the comment redraw and the repaint
    // below.
    if (e.LeavePanorama) return viewer_->LeavePanorama();
    if (e.Render != Rerender::None) {
        BusyCursor busy;
        // The earlier gate value is saved and restored, so a gate that was already closed stays
        // closed after the render.
        const bool gate = State.CommandsEnabled;
        State.CommandsEnabled = false;  // no command runs while the picture is rebuilt
        if (e.Render == Rerender::ZoomView) viewer_->RenderZoomCurrent();
        else viewer_->RenderCurrent();
        State.CommandsEnabled = gate;
    } else if (e.SharpenOnly) {
        ApplySharpnessToView(State, Display, ViewImg->Picture());
        ViewImg->update();
    }
    if (e.RedrawComments) comments_->RedrawAll();
    // The repaint comes last, so it shows the rendered picture and the redrawn comments.
    if (e.Repaint) repaint();
}

void TMainForm::FocusDummy() { DummyBtn->setFocus(); }
