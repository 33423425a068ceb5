/*
 * Commands that change sharpness and colour effect, globally or for the displayed photo, and that
 * reset a photo's edits, each returning an Effects record of what the window must refresh. A
 * Change command stores the new global value first, may offer to leave fast mode (QualityMode 1)
 * for high quality (0), may ask to drop the photo's own setting, and only then chooses between a
 * full render and sharpening in place. The Cycle commands map the current value to the next one
 * and go through the Change commands. PhotoEdited records whether the photo carries edits of its
 * own.
 */
#include "display/AdjustCommands.h"

#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/CameraOrientation.h"
#include "platform/DialogService.h"

namespace {

Rerender renderOfDisplayed(const ViewerState& state)
{
    // A zoomed view is rendered again as a zoom so the zoom is kept.
    return state.ZoomActive ? Rerender::ZoomView : Rerender::View;
}

// Effects and sharpness show only in high quality: offer to switch.
bool askSwitchToHighQuality(ViewerState& state, const QString& what, Effects& result)
{
    // Only an answer of 1 accepts; any other leaves QualityMode as it is and returns false so the
    // caller stops.
    const int answer = AskConfirm({QStringLiteral("現在「高速モード」になっています。"),
                                   what + QStringLiteral("の設定は、「高画質モード」で反映されます。"),
                                   QStringLiteral("「高画質モード」に切り替えます。")});
    if (answer != 1) return false;
    state.QualityMode = 0;
    result.Done = true;
    result.SaveSettings = result.RefreshModeLabels = result.Repaint = true;
    // With a photo on view the mode switch itself asks for a render; because Render is then no
    // longer None, sharpnessChanged and ChangeGlobalEffect skip their own choice.
    if (state.PhotoDisplayed()) {
        result.Render = renderOfDisplayed(state);
        result.RedrawComments = true;
    }
    return true;
}

const QStringList dropPhotoSharpnessLines = {
    QStringLiteral("現在表示中の写真は「個別にシャープネスが設定」"),
    QStringLiteral("されています。この写真の「個別シャープネス設定」"),
    QStringLiteral("を解除して、全体のシャープネス設定が反映される"),
    QStringLiteral("ようにしますか？")};
const QStringList dropPhotoEffectLines = {
    QStringLiteral("現在表示中の写真は「個別に画質効果が設定」"),
    QStringLiteral("されています。この写真の「個別の画質効果設定」"),
    QStringLiteral("を解除して、全体の画質効果設定が反映される"),
    QStringLiteral("ようにしますか？")};

// Shows a sharpness change: render again when the picture on view carries
// an old sharpening (or panes), else sharpen it as it is.
void sharpnessChanged(const ViewerState& state, int oldPhoto, int oldGlobal,
                      Effects& result)
{
    if (!state.PhotoDisplayed()) return;
    if (oldPhoto == state.PhotoSharpness && oldGlobal == state.GlobalSharpness) return;
    if (result.Render != Rerender::None) return;  // already renders with the final settings
    // Level 0 follows the global level and -1 means none, so e.g. oldPhoto -1 with oldGlobal 12
    // counts as unsharpened, while oldPhoto 0 with oldGlobal 12 counts as sharpened.
    const bool wasSharpened = oldPhoto > 0 || (oldPhoto == 0 && oldGlobal > 0);
    // Sharpening darkens pixels in place, so a picture that already carries a sharpening cannot be
    // sharpened again and must be rendered afresh.
    if (state.PanoramaMode != 0 || wasSharpened) {
        result.Render = renderOfDisplayed(state);
    } else {
        result.SharpenOnly = true;
        result.Repaint = true;
    }
}

}  // namespace

Effects ChangeGlobalSharpness(ViewerState& state, int level)
{
    Effects result;
    result.Done = true;
    // The global level is only changed after this check, so a refused command leaves the state
    // untouched.
    if (!state.CommandsEnabled) return Effects::Refused();
    int oldGlobal = state.GlobalSharpness;
    // The new level is kept and saved even when a question below is declined.
    state.GlobalSharpness = level;
    result.RefreshModeLabels = result.Repaint = result.SaveSettings = true;
    const int oldPhoto = state.PhotoSharpness;
    if (state.QualityMode == 1) {
        if (!askSwitchToHighQuality(state, QStringLiteral("シャープネス"), result)) return result;
        // After the switch the render it asked for already uses the new global level, so only a
        // change of the photo's own level is left to show.
        oldGlobal = state.GlobalSharpness;
    }
    if (state.PhotoDisplayed() && state.PhotoSharpness != 0) {
        // Declining keeps the photo's own level; the global change still stands.
        if (AskConfirm(dropPhotoSharpnessLines) != 1) return result;
        state.PhotoSharpness = 0;
        state.PhotoEdited = true;
    }
    sharpnessChanged(state, oldPhoto, oldGlobal, result);
    return result;
}

int NextSharpnessOfLabel(int level)
{
    // Levels 4 to 12 go to none, 16 to 12, and anything else (0, -1) to 16, e.g. 0 -> 16 -> 12 ->
    // 0.
    switch (level) {
    case 4: case 6: case 8: case 10: case 12: return 0;
    case 16: return 12;
    default: return 16;
    }
}

Effects CycleGlobalSharpness(ViewerState& state, bool slideshowPaused)
{
    // During a paused slideshow the click only stops the slideshow; the setting stays.
    if (slideshowPaused) return {.Done = true, .StopSlideshow = true};
    return ChangeGlobalSharpness(state, NextSharpnessOfLabel(state.GlobalSharpness));
}

Effects ChangeGlobalEffect(ViewerState& state, int effect)
{
    Effects result;
    result.Done = true;
    if (!state.CommandsEnabled) return Effects::Refused();
    const int oldGlobal = state.GlobalEffect;
    state.GlobalEffect = effect;
    result.RefreshModeLabels = result.Repaint = result.SaveSettings = true;
    const int oldPhoto = state.PhotoEffect;
    if (state.QualityMode == 1 && !askSwitchToHighQuality(state, QStringLiteral("画質効果"), result))
        return result;
    if (state.PhotoDisplayed() && state.PhotoEffect != 0) {
        if (AskConfirm(dropPhotoEffectLines) != 1) return result;
        state.PhotoEffect = 0;
        state.PhotoEdited = true;
    }
    // Unlike sharpness, an effect change has no in-place path: any change renders again.
    if (state.PhotoDisplayed() && result.Render == Rerender::None &&
        (state.PhotoEffect != oldPhoto || state.GlobalEffect != oldGlobal))
        result.Render = renderOfDisplayed(state);
    return result;
}

int NextEffectOfLabel(int effect)
{
    // Mono (3) and unknown values go to normal, so cycling never reaches mono.
    switch (effect) {
    case EffectNormal: return EffectChrome;
    case EffectChrome: return EffectSepia;
    default: return EffectNormal;
    }
}

Effects CycleGlobalEffect(ViewerState& state, bool slideshowPaused)
{
    if (slideshowPaused) return {.Done = true, .StopSlideshow = true};
    return ChangeGlobalEffect(state, NextEffectOfLabel(state.GlobalEffect));
}

PhotoDialogGate BeforePhotoSharpnessDialog(ViewerState& state, Effects& switched)
{
    if (!state.PhotoDisplayed()) return PhotoDialogGate::NoPhoto;
    if (state.PanoramaMode != 0) return PhotoDialogGate::Panorama;
    // The switch's effects are written into switched only when the user accepts.
    if (state.QualityMode == 1 &&
        !askSwitchToHighQuality(state, QStringLiteral("シャープネス"), switched))
        return PhotoDialogGate::Declined;
    return PhotoDialogGate::Open;
}

Effects SetPhotoSharpness(ViewerState& state, int level, bool& drawHistogram)
{
    Effects result;
    result.Done = true;
    const int oldPhoto = state.PhotoSharpness;
    state.PhotoSharpness = level;
    // The global level is unchanged here, so only the photo's own level counts as a change.
    sharpnessChanged(state, oldPhoto, state.GlobalSharpness, result);
    drawHistogram = state.QualityMode == 0 && state.HistogramAuto;
    // Set even when the level is the same as before.
    state.PhotoEdited = true;
    return result;
}

ResetOutcome ResetAllEdits(ViewerState& state, Effects& result, const RememberRotationFn& rememberRotation)
{
    if (!state.PhotoDisplayed()) return ResetOutcome::NoPhoto;
    if (state.PanoramaMode != 0) return ResetOutcome::Panorama;
    const uint8_t asTheCameraHeldIt = CameraOrientation::CameraRotation(state);
    // The rotation returns to the camera's turn rather than 0, so a photo taken sideways still
    // shows upright; the cache is told only when it actually changed.
    if (state.PhotoRotation != asTheCameraHeldIt) {
        state.PhotoRotation = asTheCameraHeldIt;
        RememberDisplayedRotation(state, rememberRotation, result);
    }
    state.PhotoBrightness = 0;
    // 256 is the neutral contrast: its divisor 256 / 256 is 1, so ContrastOn is false.
    state.PhotoContrast = 256;
    state.PhotoSharpness = 0;
    state.PhotoEffect = 0;
    state.PhotoEdited = false;
    result.Done = true;
    result.Render = Rerender::View;  // a fitted render also ends zoom mode
    return ResetOutcome::Done;
}

QStringList ResetAllEditsRefusal(ResetOutcome outcome)
{
    QStringList lines = {QStringLiteral("このメニューは、現在表示されている写真の"),
                         QStringLiteral("回転・明るさ・シャープネス等の編集を"),
                         QStringLiteral("全て解除するときに使います。")};
    // The panorama refusal adds one line to the explanation.
    if (outcome == ResetOutcome::Panorama) lines << QString::fromUtf8(PanoramaRefusalLine);
    return lines;
}

QStringList GlobalSharpnessExplanation()
{
    return {QStringLiteral("「全シャープネス」の設定は、全ての写真"),
            QStringLiteral("に適用されるシャープネス（輪郭補正）の強さです。"),
            QStringLiteral("「なし」以外を選ぶと、写真の輪郭がくっきりと"),
            QStringLiteral("表示されます。強くするほどくっきりしますが、"),
            QStringLiteral("ざらつきも目立つようになります。"),
            QStringLiteral("写真ごとに設定するときは、「編集」メニューの"),
            QStringLiteral("「シャープネス」で個別に設定できます。"),
            QStringLiteral("シャープネスは、高画質モードのときに有効です。")};
}

void ApplySharpnessToView(const ViewerState& state, const DisplayState& display, Dib& target)
{
    // Fast mode shows no sharpening, which is why the effect and sharpness commands offer the
    // switch.
    if (state.QualityMode == 1) return;
    // The view-sized area at the pane origin is sharpened with the photo's own level or the global
    // one, with no row callback.
    ApplySharpness(target, display.PaneOriginX, display.PaneOriginY, state.ViewWidth,
                   state.ViewHeight, EffectiveSharpness(state));
}
