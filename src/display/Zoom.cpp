/*
 * Draws the zoomed view: a canvas of the whole photo at the zoom scale, shown through a view-sized
 * window that can be scrolled. RenderZoomView sizes the zoomed image, sets labels, chooses a
 * colour table and builds the canvas. When the scale is 1, the reduction is 1 and the photo is
 * unrotated, it uses SourceImage itself as the canvas. It then scrolls to the stored focus and
 * calls ShowZoomWindow. ShowZoomWindow copies the visible part, colours it when the canvas is the
 * source, optionally finishes and records the new focus. Finishing means sharpening and the
 * histogram, in quality mode 0 only. Drags reshow without finishing and finish once at the end;
 * the whole-photo builders make the entire zoomed picture.
 */
#include "display/Zoom.h"

#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/Fit.h"
#include "display/Histogram.h"
#include "display/ZoomCanvas.h"

#include <algorithm>
#include <memory>

namespace {

// Colour table of the canvas, or null for plain pixel values. The
// adjustment preview is rendered neutral: the dialog applies its own values.
std::shared_ptr<const ChannelTable> zoomColourTable(const ViewerState& state)
{
    int effect = EffectiveEffect(state);
    bool adjusted = AdjustmentsOn(state);
    if (state.AdjustPreviewActive) {
        effect = EffectNormal;
        adjusted = false;
    }
    // Fast mode drops the effect but keeps brightness and contrast, when they are on.
    if (state.QualityMode == 1) effect = EffectNormal;
    // A null table tells callers to leave pixel values as they are.
    if (!adjusted && effect == EffectNormal) return nullptr;
    return std::make_shared<const ChannelTable>(
        MakeColourParams(state.PhotoBrightness, state.PhotoContrast, effect));
}

// Differs from the fitted view's labels in the state label, in enabling every zoom button outside
// panorama and in asking for the move cursor.
void setZoomLabels(const ViewerState& state, const DisplayState& display, ZoomRenderResult& result)
{
    RenderResult& labels = result.Labels;
    const bool panorama = state.PanoramaMode != 0;
    const bool firstPane = panorama && display.AtFirstPane();
    const bool ownWindow = !state.SlideshowRunning && !state.AdjustPreviewActive;
    if (!panorama && ownWindow) {
        labels.SizeLbl = QString::number(state.ImageWidth) + "x" + QString::number(state.ImageHeight);
        labels.RitsuLbl = MagnificationText(state.ZoomPercent);
        labels.HenshuHint = QStringLiteral("現在の表示倍率…「") + QString::number(state.ZoomPercent) +
                            QStringLiteral("%」。キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。");
    } else if (firstPane && !state.SlideshowRunning) {
        labels.RitsuLbl = QStringLiteral("   %");
        labels.HenshuHint = QStringLiteral("現在、パノラマ表示モードになっています。『Ｎ』キーで解除ができます。");
    }
    if (!state.FullScreenActive && !state.AdjustPreviewActive) {
        if (state.SlideshowRunning) {
            labels.Caption = QStringLiteral("Kuvolia（スライドショーMode）");
            labels.JoutaiLbl = QStringLiteral("【スライドショー】");
        } else {
            labels.Caption = QStringLiteral("Kuvolia");
            if (!panorama) {
                labels.JoutaiLbl = QStringLiteral("【ズームモード】");
            } else if (firstPane) {
                labels.JoutaiLbl = QStringLiteral("【パノラマモード】");
                labels.SizeLbl = QString();
            }
        }
    }
    if (ownWindow) {
        if (!panorama) result.AllZoomButtons = true;
        else if (firstPane) labels.ZoomButtonsNormal = false;
    }
    result.MoveCursor = !panorama;
}

void clampScroll(const ViewerState& state, ZoomView& zoom)
{
    // Keeps the scroll within 0 to ZoomWidth minus ViewWidth; for example, with ZoomWidth 3000 and
    // view 1000, 2500 becomes 2000. A zoom narrower than the view gets 0.
    zoom.ZoomScrollX = std::max(std::min(zoom.ZoomScrollX, zoom.ZoomWidth - state.ViewWidth), 0);
    zoom.ZoomScrollY = std::max(std::min(zoom.ZoomScrollY, zoom.ZoomHeight - state.ViewHeight), 0);
}

}  // namespace

ZoomRenderResult RenderZoomView(ViewerState& state, DisplayState& display, ZoomView& zoom,
                                Dib& target)
{
    ZoomRenderResult result;
    const bool turned = state.PhotoRotation == 1 || state.PhotoRotation == 255;
    state.ImageWidth = turned ? state.SourceImage.Height() : state.SourceImage.Width();
    state.ImageHeight = turned ? state.SourceImage.Width() : state.SourceImage.Height();
    // A zero, negative or NaN scale is treated as 1.
    if (!(state.ZoomScale > 0)) state.ZoomScale = 1.0;
    const double s = state.ZoomScale;
    // The scale is source pixels per zoomed pixel: a 4000-wide photo at 0.5 is 8000 wide.
    zoom.ZoomWidth = RoundHalfUp(state.ImageWidth / s);
    zoom.ZoomHeight = RoundHalfUp(state.ImageHeight / s);
    setZoomLabels(state, display, result);

    std::shared_ptr<const ChannelTable> table = zoomColourTable(state);
    zoom.Reduction = CanvasReduction(state.ImageWidth, state.ImageHeight, state.ZoomPercent);
    const bool fast = state.QualityMode == 1;
    // One photo pixel per zoomed pixel, unturned: the photo itself is the
    // canvas in both modes (averaging one pixel, or the nearest one, is the pixel).
    zoom.CanvasIsSource = s == 1.0 && zoom.Reduction == 1 && state.PhotoRotation == 0;
    if (zoom.CanvasIsSource) {
        // With the source as canvas, colour is applied when the window is copied, and the old
        // canvas is cut to 1x1.
        zoom.WindowAdjust = std::move(table);
        state.AdjustImage.SetSize(1, 1);
    } else {
        zoom.WindowAdjust.reset();
        ZoomCanvasSpec spec;
        spec.Scale = s;
        spec.ZoomWidth = zoom.ZoomWidth;
        spec.ZoomHeight = zoom.ZoomHeight;
        spec.Reduction = zoom.Reduction;
        spec.Fast = fast;
        spec.Adjust = table.get();
        BuildZoomCanvas(state.SourceImage, state.PhotoRotation, spec, state.AdjustImage,
                        state.WorkImage);
    }
    // FinishZoomWindow does nothing in fast mode, so the histogram is cleared here.
    if (fast && ClearHistogram(state, display)) result.Labels.HistogramChanged = true;

    state.ZoomActive = true;
    zoom.ZoomDragging = false;
    // A focus of -1 centres the view: ZoomWidth 8000 with a 1000-wide view gives scroll 3500.
    if (state.ZoomFocusX == -1) {
        zoom.ZoomScrollX = zoom.ZoomWidth / 2 - state.ViewWidth / 2;
        zoom.ZoomScrollY = zoom.ZoomHeight / 2 - state.ViewHeight / 2;
    } else {
        // The focus is in photo pixels; dividing by the scale gives zoomed pixels.
        zoom.ZoomScrollX = RoundHalfUp(state.ZoomFocusX / s) - state.ViewWidth / 2;
        zoom.ZoomScrollY = RoundHalfUp(state.ZoomFocusY / s) - state.ViewHeight / 2;
    }
    // The zoomed view has no fit margins or crop, so these are zeroed for later users of display.
    display.FitLeft = display.FitTop = display.FitCropX = display.FitCropY = 0;
    const ZoomWindowResult shown = ShowZoomWindow(state, display, zoom, target, true);
    result.Labels.HistogramChanged |= shown.HistogramChanged;
    result.Labels.Repaint = shown.Repaint;
    return result;
}

ZoomWindowResult ShowZoomWindow(ViewerState& state, DisplayState& display, ZoomView& zoom,
                                Dib& target, bool finish)
{
    const int vw = state.ViewWidth, vh = state.ViewHeight;
    const int px = display.PaneOriginX, py = display.PaneOriginY;
    // A zoom smaller than the view leaves margins, which are blacked first.
    if (zoom.ZoomWidth < vw || zoom.ZoomHeight < vh) target.FillRect(px, py, vw, vh, 0, 0, 0);
    clampScroll(state, zoom);
    // Centres a narrow zoom: a view 1000 wide and a zoom 600 wide give an offset of 200.
    const int ox = zoom.ZoomWidth < vw ? vw / 2 - zoom.ZoomWidth / 2 : 0;
    const int oy = zoom.ZoomHeight < vh ? vh / 2 - zoom.ZoomHeight / 2 : 0;
    const int e = std::max(zoom.Reduction, 1);
    const Dib& canvas = zoom.CanvasIsSource ? state.SourceImage : state.AdjustImage;
    // Scroll positions are in zoomed pixels; dividing by the reduction gives canvas pixels.
    CopyZoomWindow(canvas, e, zoom.ZoomScrollX / e, zoom.ZoomScrollY / e, px + ox, py + oy, vw, vh,
                   {px, py, vw, vh}, target);
    if (zoom.WindowAdjust) {
        // The area holds uncoloured photo pixels and black: colour the pixels.
        const int x0 = std::max(px, 0), x1 = std::min(px + vw, target.Width());
        for (int y = std::max(py, 0); y < std::min(py + vh, target.Height()) && x0 < x1; ++y)
            AdjustPixels(target.Row(y) + x0 * 3, x1 - x0, *zoom.WindowAdjust);
    }

    ZoomWindowResult result;
    if (finish) result = FinishZoomWindow(state, display, zoom, target);
    result.Repaint = !state.SlideshowRunning && !state.AdjustPreviewActive;

    // The focus names the source point at the view centre.
    state.ZoomFocusX = zoom.ZoomWidth < vw ? state.ImageWidth / 2
                                           : RoundHalfUp((vw / 2 + zoom.ZoomScrollX) * state.ZoomScale);
    state.ZoomFocusY = zoom.ZoomHeight < vh ? state.ImageHeight / 2
                                            : RoundHalfUp((vh / 2 + zoom.ZoomScrollY) * state.ZoomScale);
    return result;
}

ZoomWindowResult FinishZoomWindow(ViewerState& state, DisplayState& display, const ZoomView& zoom,
                                  Dib& target)
{
    ZoomWindowResult result;
    // In fast mode the window is neither sharpened nor given a histogram.
    if (state.QualityMode != 0) return result;
    ApplySharpness(target, display.PaneOriginX, display.PaneOriginY, state.ViewWidth,
                   state.ViewHeight, EffectiveSharpness(state));
    if (state.SlideshowRunning) return result;
    if (state.PanoramaMode != 0 || !state.HistogramAuto)
        result.HistogramChanged = ClearHistogram(state, display);
    else
        result.HistogramChanged =
            DrawHistogram(state, display, target, zoom.ZoomWidth, zoom.ZoomHeight);
    return result;
}

void BeginZoomDrag(ZoomView& zoom, int screenX, int screenY)
{
    zoom.ZoomDragging = true;
    zoom.DragMoved = false;
    zoom.DragScreenX = screenX;
    zoom.DragScreenY = screenY;
}

bool MoveZoomDrag(ViewerState& state, DisplayState& display, ZoomView& zoom, Dib& target,
                  int screenX, int screenY)
{
    if (!state.ZoomActive || !zoom.ZoomDragging) return false;
    const bool wider = zoom.ZoomWidth > state.ViewWidth;
    const bool taller = zoom.ZoomHeight > state.ViewHeight;
    if (!wider && !taller) return false;
    // Moving the pointer right lowers the scroll, so the picture follows the pointer.
    if (wider) zoom.ZoomScrollX += zoom.DragScreenX - screenX;
    if (taller) zoom.ZoomScrollY += zoom.DragScreenY - screenY;
    zoom.DragScreenX = screenX;
    zoom.DragScreenY = screenY;
    // Sharpening and the histogram wait until EndZoomDrag.
    ShowZoomWindow(state, display, zoom, target, false);
    zoom.DragMoved = true;
    return true;
}

bool EndZoomDrag(ViewerState& state, DisplayState& display, ZoomView& zoom, Dib& target,
                 ZoomWindowResult& finished)
{
    const bool moved = zoom.ZoomDragging && zoom.DragMoved && state.ZoomActive;
    zoom.ZoomDragging = false;
    zoom.DragMoved = false;
    // A plain click leaves the picture as it is: it is already sharpened.
    if (!moved) return false;
    finished = FinishZoomWindow(state, display, zoom, target);
    return true;
}

bool BuildWholeZoomedPhoto(const ViewerState& state, Dib& out)
{
    if (!BuildWholeZoomedCanvas(state, out)) return false;
    ApplySharpness(out, 0, 0, out.Width(), out.Height(), WholeZoomedSharpness(state));
    return true;
}

int WholeZoomedSharpness(const ViewerState& state)
{
    // Fast mode uses sharpness 0.
    return state.QualityMode == 1 ? 0 : EffectiveSharpness(state);
}

bool BuildWholeZoomedCanvas(const ViewerState& state, Dib& out)
{
    if (state.SourceImage.IsEmpty() || !(state.ZoomScale > 0)) return false;
    const bool turned = state.PhotoRotation == 1 || state.PhotoRotation == 255;
    const int imageWidth = turned ? state.SourceImage.Height() : state.SourceImage.Width();
    const int imageHeight = turned ? state.SourceImage.Width() : state.SourceImage.Height();
    ZoomCanvasSpec spec;
    spec.Scale = state.ZoomScale;
    spec.ZoomWidth = RoundHalfUp(imageWidth / state.ZoomScale);
    spec.ZoomHeight = RoundHalfUp(imageHeight / state.ZoomScale);
    // The pixel limit check runs before any canvas memory is allocated.
    if (int64_t(spec.ZoomWidth) * spec.ZoomHeight > Dib::MaxPixels) return false;
    spec.Fast = state.QualityMode == 1;
    const std::shared_ptr<const ChannelTable> table = zoomColourTable(state);
    spec.Adjust = table.get();
    Dib work;
    BuildZoomCanvas(state.SourceImage, state.PhotoRotation, spec, out, work);
    // Success also requires the canvas to come out at the full zoomed size.
    return out.Width() == spec.ZoomWidth && out.Height() == spec.ZoomHeight;
}
