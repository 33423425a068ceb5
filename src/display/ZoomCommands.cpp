/*
 * Zoom, end-zoom, direct-magnification and rotation commands first pass a shared gate: commands
 * enabled, a photo on display and no panorama mode, with message lines shown when a photo is
 * missing or panorama mode blocks them. They then change ViewerState and return an Effects value
 * that tells the caller what to rerender, save or redraw. Every zoom change goes through zoomTo,
 * which sets ZoomPercent and ZoomScale together. Rotation moves PhotoRotation through the cycle 0,
 * 1, 2, 255, turns the zoom focus with it and records the result through a caller-supplied
 * callback and the photo's thumbnail entry.
 */
#include "display/ZoomCommands.h"

#include "app/KeyHints.h"
#include "app/ViewerState.h"
#include "display/CameraOrientation.h"
#include "display/DisplayState.h"
#include "display/Fit.h"
#include "display/ZoomSteps.h"
#include "kvo/KvoNames.h"
#include "platform/DialogService.h"

#include <QtGlobal>

namespace {

// Selects which help lines noPhotoLines returns when a command arrives with no photo on display.
enum class Command { ZoomUp, ZoomDown, EndZoom, TurnLeft, TurnRight };

// A key gets the hint for its own key from NoPhotoKeyLines; a button or menu gets two lines, the
// first opening with a word for that origin, and any origin other than Button is worded as the
// menu.
QStringList noPhotoLines(Command command, CommandOrigin origin)
{
    if (origin == CommandOrigin::Key) {
        switch (command) {
        case Command::ZoomUp: return NoPhotoKeyLines(Qt::Key_B);
        case Command::ZoomDown: return NoPhotoKeyLines(Qt::Key_V);
        case Command::EndZoom: return NoPhotoKeyLines(Qt::Key_N);
        case Command::TurnLeft: return NoPhotoKeyLines(Qt::Key_1);
        case Command::TurnRight: return NoPhotoKeyLines(Qt::Key_2);
        }
    }
    const QString what = origin == CommandOrigin::Button ? QStringLiteral("このボタンは、")
                                                         : QStringLiteral("このメニューは、");
    switch (command) {
    case Command::ZoomUp:
        return {what + QStringLiteral("現在表示されている写真の"),
                QStringLiteral("一部分を拡大して鑑賞したいときに使います。")};
    case Command::ZoomDown:
        return {what + QStringLiteral("現在表示されている写真を"),
                QStringLiteral("より縮小して鑑賞したいときに使います。")};
    case Command::EndZoom:
        return {what + QStringLiteral("ズームモードまたは、パノラマモードを"),
                QStringLiteral("解除して、通常モード（写真全体を表示）にします。")};
    case Command::TurnLeft:
        return {what + QStringLiteral("現在表示されている写真を"),
                QStringLiteral("左回りに９０°回転させたいときに使います。")};
    case Command::TurnRight:
        return {what + QStringLiteral("現在表示されている写真を"),
                QStringLiteral("右回りに９０°回転させたいときに使います。")};
    }
    // Reached only if the command falls outside the five listed cases.
    return {};
}

// The common gate of the editing commands: false when they must not act.
bool editAllowed(const ViewerState& state, Command command, CommandOrigin origin)
{
    // Disabled commands are refused silently, before any message is considered.
    if (!state.CommandsEnabled) return false;
    if (!state.PhotoDisplayed()) {
        ShowMessageLines(noPhotoLines(command, origin));
        return false;
    }
    if (state.PanoramaMode != 0) {
        ShowMessageLines(PanoramaEditLines());
        return false;
    }
    return true;
}

// The scale is always derived from the percent here, so the two never disagree; callers check step
// availability and the pixel limit beforehand.
Effects zoomTo(ViewerState& state, int percent)
{
    state.ZoomPercent = percent;
    state.ZoomScale = ScaleForPercent(percent);
    return {.Done = true, .Render = Rerender::ZoomView};
}

// The plain zoom-up step (also the double-click's).
Effects zoomUp(ViewerState& state)
{
    // An empty optional means there is no further step, and the default Effects asks for nothing;
    // the pixel-limit check keeps a too-large zoomed photo from being requested.
    const auto next = ZoomUpPercent(state.ZoomPercent);
    if (!next || ExceedsPixelLimit(state.ImageWidth, state.ImageHeight, *next, state.ZoomPixelLimit))
        return {};
    return zoomTo(state, *next);
}

// Shown only by the direct magnification command; a refused step zoom stays silent.
const QStringList tooLargeLines = {QStringLiteral("元の画像の原寸大サイズが大きすぎるため"),
                                   QStringLiteral("拡大できませんでした。")};

}  // namespace

QStringList PanoramaEditLines()
{
    return {QStringLiteral("現在パノラマモードになっていますので"),
            QStringLiteral("画像の編集はできません。"),
            QStringLiteral("編集したい写真をダブルクリックしたのち"),
            QStringLiteral("編集をおこなってください。")};
}

// Shift selects the fine steps. With no lower plain step, zoom down returns Effects::Refused(),
// whereas an unavailable step up returns the default Effects; the pixel limit is checked only when
// zooming up.
Effects ZoomStepCommand(ViewerState& state, bool up, bool shift, CommandOrigin origin)
{
    if (!editAllowed(state, up ? Command::ZoomUp : Command::ZoomDown, origin)) return {};
    if (!shift) {
        if (up) return zoomUp(state);
        const auto next = ZoomDownPercent(state.ZoomPercent);
        return next ? zoomTo(state, *next) : Effects::Refused();
    }
    const auto next = up ? FineZoomUpPercent(state.ZoomPercent) : FineZoomDownPercent(state.ZoomPercent);
    if (!next) return {};
    if (up && ExceedsPixelLimit(state.ImageWidth, state.ImageHeight, *next, state.ZoomPixelLimit))
        return {};
    return zoomTo(state, *next);
}

Effects DoubleClickZoom(ViewerState& state, const DisplayState& display,
                                  const ZoomView& zoom, int viewX, int viewY)
{
    if (!state.CommandsEnabled) return {};
    if (!state.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("写真を表示後に、写真の上でダブルクリックすると"),
                          QStringLiteral("その部分を中心に拡大して表示します。")});
        return {};
    }
    if (state.PanoramaMode != 0) return {};  // a pane is chosen instead
    // The scroll counts only while zoomed, because otherwise the view shows the fitted photo with
    // no scroll offset.
    const int scrollX = state.ZoomActive ? zoom.ZoomScrollX : 0;
    const int scrollY = state.ZoomActive ? zoom.ZoomScrollY : 0;
    // A view point becomes a photo point: e.g. viewX 300, scroll 0, FitLeft 100, ZoomScale 2.0 and
    // FitCropX 0 give a focus x of 400. The focus is stored before zoomUp runs.
    state.ZoomFocusX = RoundHalfUp((viewX + scrollX - display.FitLeft) * state.ZoomScale) + display.FitCropX;
    state.ZoomFocusY = RoundHalfUp((viewY + scrollY - display.FitTop) * state.ZoomScale) + display.FitCropY;
    return zoomUp(state);
}

// Gate checked before the magnification is asked for; it has its own messages for the missing
// photo and panorama cases.
bool BeforeDirectMagnification(const ViewerState& state)
{
    if (!state.CommandsEnabled) return false;
    if (!state.PhotoDisplayed()) {
        ShowMessageLines({QStringLiteral("ここをクリックすると、表示倍率を数値で"),
                          QStringLiteral("直接指定することができます。"),
                          QStringLiteral("表示倍率は、元の写真の原寸大サイズに対する"),
                          QStringLiteral("倍率で、「１～400％」の範囲の整数です。"),
                          QStringLiteral("拡大・縮小は『Ｂ』『Ｖ』キーでもできます。"),
                          QStringLiteral("写真を表示してから、"),
                          QStringLiteral("もう一度クリックしてください。")});
        return false;
    }
    if (state.PanoramaMode != 0) {
        ShowMessageLines({QStringLiteral("通常ここをクリックすると、表示倍率を数値で"),
                          QStringLiteral("直接指定することができます。"),
                          QStringLiteral("現在パノラマモードですので表示倍率の変更はできません。"),
                          QStringLiteral("『Ｎ』キーでパノラマモードを解除してから"),
                          QStringLiteral("もう一度クリックしてください。")});
        return false;
    }
    return true;
}

Effects ApplyDirectMagnification(ViewerState& state, const QString& text)
{
    bool isNumber = false;
    // Surrounding spaces are dropped, so " 250 " is accepted, while "abc", "0" or "401" brings up
    // the range message.
    const int value = text.trimmed().toInt(&isNumber);
    if (!isNumber || value < 1 || value > 400) {
        ShowMessageLines({QStringLiteral("入力された数値は、範囲を超えています。"),
                          QStringLiteral("表示倍率の直接指定は「１～400％」の範囲"),
                          QStringLiteral("で、整数のみ指定できます。")});
        return {};
    }
    // The range check runs first, so this pixel-limit check only sees values from 1 to 400.
    if (ExceedsPixelLimit(state.ImageWidth, state.ImageHeight, value, state.ZoomPixelLimit)) {
        ShowMessageLines(tooLargeLines);
        return {};
    }
    return zoomTo(state, value);
}

Effects EndZoomCommand(ViewerState& state, CommandOrigin origin)
{
    if (!state.CommandsEnabled) return {};
    if (!state.PhotoDisplayed()) {
        ShowMessageLines(noPhotoLines(Command::EndZoom, origin));
        return {};
    }
    // The menu and the key act only while there is something to end.
    if (origin != CommandOrigin::Button && !state.ZoomActive && state.PanoramaMode == 0) return {};
    // Ending panorama mode asks the caller to leave panorama rather than rerender; otherwise a
    // plain view render ends the zoom.
    if (state.PanoramaMode != 0) {
        state.PanoramaMode = 0;
        return {.Done = true, .FocusDummy = true, .LeavePanorama = true};
    }
    return {.Done = true, .FocusDummy = true, .Render = Rerender::View};
}

Effects ToggleFollowExifOrientation(ViewerState& state)
{
    const bool before = state.FollowExifOrientation;
    state.FollowExifOrientation = !before;
    Effects result{.Done = true, .SaveSettings = true, .RedrawStrip = state.StripDirection};
    // PhotoList is indexed from 1, so entries 1 to PhotoCount are the photos whose thumbnails must
    // be built again with the new orientation rule.
    for (int i = 1; i <= state.PhotoCount; ++i) state.PhotoList[i].ThumbLoaded = false;
    if (!state.PhotoDisplayed()) return result;
    if (state.PanoramaMode != 0) {
        result.Render = Rerender::View;  // the panes are decoded again
        return result;
    }
    const uint8_t rotation = state.PhotoRotation;
    const bool mirrored = state.SourceMirrored;
    // FollowSettingChange receives the setting as it was before the flip; a rerender is requested
    // only when that changed the rotation or the mirroring of the displayed photo.
    CameraOrientation::FollowSettingChange(state, before);
    if (rotation != state.PhotoRotation || mirrored != state.SourceMirrored)
        result.Render = Rerender::View;
    return result;
}

// Any value outside 0, 1 and 2 is handled as 255; e.g. turning left from 0 gives 255, and turning
// right from 255 gives 0.
uint8_t TurnedRotation(uint8_t rotation, bool right)
{
    // Right: 0 -> 1 -> 2 -> 255 -> 0; left the other way.
    switch (rotation) {
    case 0: return right ? 1 : 255;
    case 1: return right ? 2 : 0;
    case 2: return right ? 255 : 1;
    default: return right ? 0 : 2;
    }
}

// The width and height are the photo's size before the turn: with width 4 and height 3, a right
// turn moves (0,0) to (2,0), the top-right corner of the new 3-wide picture.
void TurnFocus(int& x, int& y, int imageWidth, int imageHeight, bool right)
{
    const int oldX = x, oldY = y;
    if (right) {
        x = imageHeight - oldY - 1;
        y = oldX;
    } else {
        x = oldY;
        y = imageWidth - oldX - 1;
    }
}

void RememberDisplayedRotation(ViewerState& state, const RememberRotationFn& rememberRotation,
                               Effects& result)
{
    // Turns are relative to the screen; back at the camera's own
    // orientation the photo has no rotation of its own any more.
    const bool ownRotation = state.PhotoRotation != CameraOrientation::CameraRotation(state);
    if (state.DisplayedFolderNo > 0 && rememberRotation)
        rememberRotation(state.DisplayedFolderNo, state.DisplayedFolder, state.DisplayedPhoto,
                         ownRotation ? std::optional<uint8_t>(state.PhotoRotation) : std::nullopt);
    // The thumbnail entry is updated only when the displayed photo belongs to the listed folder
    // and its index falls inside the list; index 0 is excluded.
    if (state.CurrentFolder == state.DisplayedFolder && state.DisplayedIndex > 0 &&
        state.DisplayedIndex < int(state.PhotoList.size())) {
        PhotoEntry& entry = state.PhotoList[state.DisplayedIndex];
        entry.ThumbLoaded = false;
        entry.ThumbRotation = state.PhotoRotation;
        entry.ThumbRotationKept = ownRotation;
        result.RedrawStrip = state.StripDirection;
    }
}

Effects RotateCommand(ViewerState& state, bool right, CommandOrigin origin,
                                const RememberRotationFn& rememberRotation)
{
    if (!editAllowed(state, right ? Command::TurnRight : Command::TurnLeft, origin)) return {};
    state.PhotoRotation = TurnedRotation(state.PhotoRotation, right);
    // A negative focus coordinate means no focus is set, so it is turned only when both
    // coordinates are set and zoom mode is on.
    if (state.ZoomActive && state.ZoomFocusX >= 0 && state.ZoomFocusY >= 0)
        TurnFocus(state.ZoomFocusX, state.ZoomFocusY, state.ImageWidth, state.ImageHeight, right);

    Effects result{.Done = true, .FocusDummy = true};
    RememberDisplayedRotation(state, rememberRotation, result);
    // While zoomed, the zoom view is rendered again, so the zoom mode and its turned focus are
    // kept.
    result.Render = state.ZoomActive ? Rerender::ZoomView : Rerender::View;
    if (IsKvoName(state.DisplayedPhoto)) state.PhotoEdited = true;
    return result;
}
