/*
 * Fits the source photo into a render area, then picks the labels and controls the window must
 * update. RenderView first records the rotated photo size and the fit geometry in ViewerState and
 * DisplayState, and ends zoom mode. It then takes a picture drawn ahead under an equal FitKey, or
 * composes the frame, copies it into the target area and sharpens it there. The histogram rule and
 * the label rules run last, on the finished picture. The quality and wide-mode commands change
 * state and return Effects that ask for a save, a repaint or a re-render.
 */
#include "display/Render.h"

#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/FitRender.h"
#include "display/Histogram.h"

namespace {

// Rotated size of the source photo.
void rotatedSize(const ViewerState& state, int& width, int& height)
{
    // Rotation 1 or 255 swaps the sides, so a 4000x3000 photo becomes 3000x4000 here.
    width = state.SourceImage.Width();
    height = state.SourceImage.Height();
    if (state.PhotoRotation == 1 || state.PhotoRotation == 255) std::swap(width, height);
}

// Leaves the histogram untouched while a slideshow runs. Otherwise it draws the histogram only in
// quality mode 0, outside panorama and with HistogramAuto on, and clears it in every other case;
// HistogramChanged reports whichever happened.
void applyHistogramRule(ViewerState& state, DisplayState& display, const Dib& target,
                        RenderResult& result)
{
    if (state.SlideshowRunning) return;
    const bool draw = state.QualityMode == 0 && state.PanoramaMode == 0 && state.HistogramAuto;
    result.HistogramChanged =
        draw ? DrawHistogram(state, display, target) : ClearHistogram(state, display);
}

// In panorama only the first pane sets the magnification, hint and size labels, so later panes do
// not set them again. ownWindow is false while a slideshow or the adjustment preview owns the
// picture.
void setLabels(const ViewerState& state, const DisplayState& display, RenderResult& result)
{
    const bool panorama = state.PanoramaMode != 0;
    const bool firstPane = panorama && display.AtFirstPane();
    const bool ownWindow = !state.SlideshowRunning && !state.AdjustPreviewActive;
    if (!panorama && ownWindow) {
        result.SizeLbl = QString::number(state.ImageWidth) + "x" + QString::number(state.ImageHeight);
        result.RitsuLbl = MagnificationText(state.ZoomPercent);
        result.HenshuHint = QStringLiteral("現在の表示倍率…「") + QString::number(state.ZoomPercent) +
                            QStringLiteral("%」。キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。");
    } else if (firstPane && !state.SlideshowRunning) {
        result.RitsuLbl = QStringLiteral("   %");
        result.HenshuHint = QStringLiteral("現在、パノラマ表示モードになっています。『Ｎ』キーで解除ができます。");
    }
    if (!state.FullScreenActive && !state.AdjustPreviewActive) {
        if (state.SlideshowRunning) {
            result.Caption = QStringLiteral("Kuvolia（スライドショーMode）");
            result.JoutaiLbl = QStringLiteral("【スライドショー】");
        } else {
            result.Caption = QStringLiteral("Kuvolia");
            if (!panorama) {
                result.JoutaiLbl = QStringLiteral("【全体を表示中】");
            } else if (firstPane) {
                result.JoutaiLbl = QStringLiteral("【パノラマモード】");
                // An empty QString is set rather than left unset, so the window blanks the size
                // label.
                result.SizeLbl = QString();
            }
        }
    }
    // Outside panorama this gives true; on the first panorama pane it gives false; on other panes
    // the field stays unset.
    if (ownWindow && (!panorama || firstPane)) result.ZoomButtonsNormal = !panorama;
    result.ResetCursors = !panorama;
    result.Repaint = ownWindow;
}

}  // namespace

QString MagnificationText(int percent)
{
    // Pads to three characters but never cuts: 27 gives " 27%", 100 gives "100%", 1234 gives
    // "1234%".
    return QString::number(percent).rightJustified(3, QLatin1Char(' ')) + QLatin1Char('%');
}

RenderResult RenderView(ViewerState& state, DisplayState& display, const RenderTarget& target,
                        FitPicture* ahead)
{
    RenderResult result;
    int width, height;
    rotatedSize(state, width, height);
    state.ImageWidth = width;
    state.ImageHeight = height;

    const int areaWidth = target.Width, areaHeight = target.Height;
    // The same key is compared below with the key of the picture drawn ahead, so the two must be
    // built from the same inputs.
    const FitKey key = FitKeyOf(state, areaWidth, areaHeight);
    const FitGeometry fit = FitOf(key);
    state.ZoomScale = fit.Factor;
    state.ZoomPercent = fit.Percent;
    // A focus of -1 makes RenderZoomView centre the next zoom instead of keeping an old spot.
    state.ZoomActive = false;
    state.ZoomFocusX = state.ZoomFocusY = -1;
    display.PaneOriginX = target.OriginX;
    display.PaneOriginY = target.OriginY;
    display.FitLeft = fit.Left;
    display.FitTop = fit.Top;
    display.FitCropX = fit.CropX;
    display.FitCropY = fit.CropY;

    // Both modes compose the frame (black, margins included) and copy it
    // into the target: the frame is what the histogram reads. A picture
    // drawn ahead under the same key holds the same bytes.
    if (ahead && ahead->Drawn && ahead->Key == key) {
        // The frame drawn ahead becomes FrameImage, and the old frame goes back into the
        // FitPicture.
        std::swap(state.FrameImage, ahead->Frame);
        // A picture the size of the whole target is taken as it is (6 MB
        // not copied on the window's thread at 200 %).
        const Dib& drawn = ahead->Picture;
        // The buffers are swapped only when the area is the whole picture at origin 0,0; a pane at
        // an offset needs a copy.
        if (target.OriginX == 0 && target.OriginY == 0 && drawn.Width() == target.Picture.Width() &&
            drawn.Height() == target.Picture.Height())
            std::swap(target.Picture, ahead->Picture);
        else
            target.Picture.CopyRect(drawn, 0, 0, areaWidth, areaHeight, target.OriginX, target.OriginY);
        // Clearing Drawn keeps the same picture from being taken by a second render.
        ahead->Drawn = false;  // taken
    } else {
        DrawFitFrame(state.SourceImage, key, state.FrameImage);
        target.Picture.CopyRect(state.FrameImage, 0, 0, areaWidth, areaHeight, target.OriginX, target.OriginY);
        // Sharpening touches only the target area, so FrameImage keeps the unsharpened
        // composition.
        ApplySharpness(target.Picture, target.OriginX, target.OriginY, areaWidth, areaHeight, key.Sharpness);
    }
    applyHistogramRule(state, display, target.Picture, result);
    setLabels(state, display, result);
    return result;
}

RenderResult RenderView(ViewerState& state, DisplayState& display, Dib& target, FitPicture* ahead)
{
    // Reuses the pane origin already stored in display, so a main-view render keeps the origin
    // that the first overload writes back.
    return RenderView(state, display,
                      RenderTarget{target, state.ViewWidth, state.ViewHeight, display.PaneOriginX,
                                   display.PaneOriginY},
                      ahead);
}

namespace {

Effects afterQualityChange(const ViewerState& state)
{
    Effects result;
    result.Done = true;
    result.SaveSettings = result.RefreshModeLabels = result.Repaint = true;
    if (state.PhotoDisplayed()) {
        // The kind of re-render follows whether zoom is on, so a quality change keeps the user in
        // the same view.
        result.Render = state.ZoomActive ? Rerender::ZoomView : Rerender::View;
        result.RedrawComments = true;
    }
    return result;
}

}  // namespace

Effects SetQualityMode(ViewerState& state, int mode)
{
    // When commands are disabled the mode stays as it is.
    if (!state.CommandsEnabled) return Effects::Refused();
    // Any value other than 1 counts as mode 0; for example 5 gives 0.
    state.QualityMode = mode == 1 ? 1 : 0;
    return afterQualityChange(state);
}

Effects ToggleQualityMode(ViewerState& state, bool slideshowPaused)
{
    // While the slideshow is paused, a click only stops it and leaves the quality mode unchanged.
    if (slideshowPaused) return {.Done = true, .StopSlideshow = true};
    // The toggle goes through SetQualityMode, so disabled commands refuse it as well.
    return SetQualityMode(state, state.QualityMode == 1 ? 0 : 1);
}

Effects ToggleWideMode(ViewerState& state)
{
    state.WideMode = !state.WideMode;
    Effects result;
    result.Done = true;
    result.Repaint = true;
    // A zoomed view only repaints; the fitted view re-renders only when it is the one on screen.
    if (state.PhotoDisplayed() && !state.ZoomActive) result.Render = Rerender::View;
    return result;
}
