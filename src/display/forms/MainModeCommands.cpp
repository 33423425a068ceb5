// The display-mode commands of the main window: sort order, quality,
// wide mode, colour effect, sharpness, histogram, resetting a photo's edits.
#include "app/forms/Main.h"
#include "display/AdjustCommands.h"
#include "display/Histogram.h"
#include "display/Render.h"
#include "folders/SortCommands.h"
#include "platform/DialogService.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/LeftPress.h"
#include "platform/forms/DibView.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

namespace {

// Each entry pairs a menu name with its sharpness level as text, read with toInt; 0 stands for no
// sharpening.
const char* const SharpnessItems[][2] = {{"SPKanariMenu", "4"}, {"SPDaibuMenu", "6"},
                                         {"SPTsuyomeMenu", "8"}, {"SPYayaMenu", "10"},
                                         {"SPChuuMenu", "12"}, {"SPYowameMenu", "16"},
                                         {"SPNashiMenu", "0"}};
// The position in this list is the effect number, 0 to 3.
const char* const EffectItems[] = {"GNormalMenu", "GChromaMenu", "GSepiaMenu", "GWhiteBlackMenu"};

}  // namespace

void TMainForm::ConnectDisplayCommands()
{
    // Connects the named menu action's triggered signal to handler.
    auto on = [this](const char* name, auto handler) {
        connect(MenuItem(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    // Sort commands get the folder caption's width along with the state.
    on("FNameMenu", [this] { ApplySortResult(FNameMenuClick(State, FolderLblPnl->width())); });
    on("TimeMenu", [this] { ApplySortResult(TimeMenuClick(State, FolderLblPnl->width())); });
    on("ExifMenu", [this] { ApplySortResult(ExifMenuClick(State, FolderLblPnl->width())); });
    on("NarabiLeftMenu", [this] { ApplySortResult(NarabiLeftMenuClick(State, FolderLblPnl->width())); });
    on("NarabiRightMenu", [this] { ApplySortResult(NarabiRightMenuClick(State, FolderLblPnl->width())); });
    OnLeftPress(this, NarabikaeLbl, [this] { ApplySortResult(NarabikaeLblClick(State, FolderLblPnl->width())); });

    // Quality 0 goes with KougashitsuMenu and 1 with KousokuMenu, the same mapping ApplyModeResult
    // uses to check the menus.
    on("KougashitsuMenu", [this] { ApplyModeResult(SetQualityMode(State, 0)); });
    on("KousokuMenu", [this] { ApplyModeResult(SetQualityMode(State, 1)); });
    OnLeftPress(this, GashitsuModeLbl, [this] { ApplyModeResult(ToggleQualityMode(State, false)); });
    // The N9 item, the wide menu and the wide check box all toggle the same mode.
    on("N9", [this] { ApplyModeResult(ToggleWideMode(State)); });
    on("WideModeMenu", [this] { ApplyModeResult(ToggleWideMode(State)); });
    connect(WideChk, &QCheckBox::clicked, this, [this] { ApplyModeResult(ToggleWideMode(State)); });

    for (int effect = 0; effect < 4; ++effect)
        on(EffectItems[effect], [this, effect] { ApplyAdjustResult(ChangeGlobalEffect(State, effect)); });
    OnLeftPress(this, KoukaLbl, [this] { ApplyAdjustResult(CycleGlobalEffect(State, false)); });
    for (const auto& item : SharpnessItems) {
        const int level = QByteArray(item[1]).toInt();
        on(item[0], [this, level] { ApplyAdjustResult(ChangeGlobalSharpness(State, level)); });
    }
    OnLeftPress(this, SharpLbl, [this] { ApplyAdjustResult(CycleGlobalSharpness(State, false)); });

    on("HistgramAutoMenu", [this] {
        bool drawNow = false;
        // Non-empty lines are shown instead of drawing; the settings are saved either way.
        const QStringList lines = ChooseHistogramAuto(State, Display, drawNow);
        SaveSettings();
        if (!lines.isEmpty()) ShowMessageLines(lines);
        else if (drawNow) DrawHistogramNow();
    });
    on("HistgramHandMenu", [this] {
        ChooseHistogramManual(State);
        SaveSettings();
    });
    for (QWidget* chart : {static_cast<QWidget*>(HistDaiPnl), static_cast<QWidget*>(HistgramImg),
                           static_cast<QWidget*>(HistgramImg2)}) {
        OnLeftPress(this, chart, [this] {
            // A click draws the chart only when OnHistogramClick asks for it, with the busy cursor
            // shown.
            if (OnHistogramClick(State, Display, false) == HistogramClick::Draw) {
                BusyCursor busy;
                DrawHistogramNow();
            }
        });
    }

    auto resetAll = [this] {
        // Does nothing while commands are disabled; otherwise each reset outcome gets its own
        // response.
        if (!State.CommandsEnabled) return;
        AdjustCommandResult result;
        switch (ResetAllEdits(State, result)) {
        case ResetOutcome::Done: ApplyAdjustResult(result); break;
        case ResetOutcome::NoPhoto: ShowMessageLines({QStringLiteral("写真が表示されていません。")}); break;
        case ResetOutcome::Panorama: ShowMessageLines({QString::fromUtf8(PanoramaRefusalLine)}); break;
        }
    };
    on("N15", resetAll);
    on("AllKaijoMenu", resetAll);
}

void TMainForm::RedrawWithHourglass()
{
    BusyCursor busy;
    RedrawDisplayedPhoto();
}

void TMainForm::ApplySortResult(const SortCommandResult& result)
{
    // A command that was not done changes nothing, not even the sort indicator.
    if (!result.done) return;
    if (result.saveSettings) SaveSettings();
    RefreshSortIndicator();
    static const char* const orders[] = {"FNameMenu", "TimeMenu", "ExifMenu"};
    // checkedOrder indexes this list: 0 file name, 1 time, 2 Exif.
    MenuItem(QLatin1String(orders[int(result.view.checkedOrder)]))->setChecked(true);
}

void TMainForm::ApplyModeResult(const ModeCommandResult& result)
{
    if (result.Ignored) return;
    // The menu and the check box are synced from the state before any save or redraw.
    MenuItem(State.QualityMode == 1 ? QStringLiteral("KousokuMenu") : QStringLiteral("KougashitsuMenu"))
        ->setChecked(true);
    WideChk->setChecked(State.WideMode);
    if (result.SaveSettings) SaveSettings();
    if (result.RefreshModeLabels) RefreshModeLabels();
    // Any render request other than None means a full redraw under the busy cursor.
    if (result.Render != Rerender::None) RedrawWithHourglass();
    if (result.Repaint) repaint();
}

void TMainForm::ApplyAdjustResult(const AdjustCommandResult& result)
{
    if (result.Ignored) return;
    const int effect = State.GlobalEffect;
    // An effect outside 0 to 3 checks the normal-effect item.
    MenuItem(QLatin1String(EffectItems[effect >= 0 && effect <= 3 ? effect : 0]))->setChecked(true);
    bool matched = false;
    for (const auto& item : SharpnessItems) {
        if (QByteArray(item[1]).toInt() == State.GlobalSharpness) {
            MenuItem(QLatin1String(item[0]))->setChecked(true);
            matched = true;
        }
    }
    // A level matching no item, such as 5, checks the no-sharpening item.
    if (!matched) MenuItem(QStringLiteral("SPNashiMenu"))->setChecked(true);
    if (result.CheckHighQuality) MenuItem(QStringLiteral("KougashitsuMenu"))->setChecked(true);
    if (result.SaveSettings) SaveSettings();
    if (result.RefreshModeLabels) RefreshModeLabels();
    if (result.Render != Rerender::None) {
        RedrawWithHourglass();
    } else if (result.SharpenOnly) {
        ApplySharpnessToView(State, Display, ViewImg->Picture());
        ViewImg->update();
    }
    if (result.Repaint) repaint();
}
