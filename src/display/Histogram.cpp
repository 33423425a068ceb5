/*
 * Counts, draws and clears the brightness chart and decides how its click and menu react.
 * DrawHistogram picks the area without margins, from the fit or from a zoomed photo's centring,
 * counts FrameImage there and draws into DisplayState's chart. HistogramShown, set and cleared
 * here, is what OnHistogramClick and ChooseHistogramAuto read to avoid charting a picture twice.
 */
#include "display/Histogram.h"

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "platform/DevicePixels.h"

#include <algorithm>

HistogramBins ComputeHistogram(const Dib& picture, int left, int top, int width, int height)
{
    HistogramBins bins{};
    // The area is clipped to the picture; a negative left or top starts at 0.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, picture.Width());
    const int y1 = std::min(top + height, picture.Height());
    for (int y = y0; y < y1; ++y) {
        const uint8_t* p = picture.Row(y) + x0 * 3;
        // The channel sum runs 0 to 765, so dividing by 6 gives bins 0 to 127: white (255, 255,
        // 255) lands in bin 127.
        for (int x = x0; x < x1; ++x, p += 3) ++bins[(p[0] + p[1] + p[2]) / 6];
    }
    return bins;
}

namespace {

void SizeChart(Dib& chart, double ratio)
{
    chart.SetSize(ToDevicePixels(HistogramWidth, ratio), ToDevicePixels(HistogramHeight, ratio));
}

}  // namespace

void DrawHistogramChart(const HistogramBins& bins, Dib& chart, double ratio)
{
    SizeChart(chart, ratio);
    const int width = chart.Width(), rows = chart.Height();
    uint32_t largest = 1;
    // Starting at 1 keeps the step above zero for a picture whose middle bins are empty.
    for (int i = 2; i <= 125; ++i) largest = std::max(largest, bins[i]);
    // Step is the count per row, rounded up: a largest bin of 1000 over 50 rows gives 20.
    const uint32_t step = (largest + rows - 1) / uint32_t(rows);
    for (int i = 0; i < HistogramWidth; ++i) {
        // Rounded up and capped at the chart's height, since the four skipped bins may exceed the
        // scale; 64 bits keep the sum from overflowing.
        const int64_t height = std::min<int64_t>((int64_t(bins[i]) + step - 1) / step, rows);
        // On a chart twice HistogramWidth dots wide, bin i spans dots 2i to 2i + 2.
        const int left = i * width / HistogramWidth, right = (i + 1) * width / HistogramWidth;
        // Columns rise from the bottom row.
        if (height > 0) chart.FillRect(left, rows - int(height), right - left, int(height), 255, 255, 255);
    }
}

namespace {

bool chartHidden(const ViewerState& state)
{
    return state.FullScreenActive || state.AdjustPreviewActive;
}

}  // namespace

bool DrawHistogram(ViewerState& state, DisplayState& display, const Dib& viewPicture,
                   int zoomWidth, int zoomHeight)
{
    if (chartHidden(state)) return false;
    // In zoom and fast mode the frame does not hold the picture on view.
    if ((state.ZoomActive || state.QualityMode == 1) && !state.SlideshowRunning) {
        state.FrameImage.SetSize(state.ViewWidth, state.ViewHeight);
        state.FrameImage.CopyRect(viewPicture, 0, 0, state.ViewWidth, state.ViewHeight, 0, 0);
    }
    int left = display.FitLeft, top = display.FitTop;
    if (state.ZoomActive) {
        // A zoomed photo narrower than the view is centred: a view of 800 with a zoom of 600 gives
        // a margin of 100.
        left = zoomWidth < state.ViewWidth ? state.ViewWidth / 2 - zoomWidth / 2 : 0;
        top = zoomHeight < state.ViewHeight ? state.ViewHeight / 2 - zoomHeight / 2 : 0;
    }
    // Margins are equal on both sides, hence twice left and top.
    const HistogramBins bins = ComputeHistogram(state.FrameImage, left, top,
                                                state.ViewWidth - 2 * left,
                                                state.ViewHeight - 2 * top);
    DrawHistogramChart(bins, display.HistogramImage, state.ViewPixelRatio);
    display.HistogramShown = true;
    return true;
}

bool ClearHistogram(const ViewerState& state, DisplayState& display)
{
    if (chartHidden(state)) return false;
    SizeChart(display.HistogramImage, state.ViewPixelRatio);
    display.HistogramShown = false;
    return true;
}

HistogramClick OnHistogramClick(const ViewerState& state, const DisplayState& display,
                                bool slideshowPaused)
{
    // A click during a paused slideshow stops it instead of charting.
    if (slideshowPaused) return HistogramClick::StopSlideshow;
    // Ignored as well when the picture is already charted, in panes, or with no photo shown.
    if (!state.CommandsEnabled || !state.PhotoDisplayed() || display.HistogramShown ||
        state.PanoramaMode != 0)
        return HistogramClick::Ignored;
    return HistogramClick::Draw;
}

QStringList ChooseHistogramAuto(ViewerState& state, const DisplayState& display, bool& drawNow)
{
    state.HistogramAuto = 1;
    drawNow = false;
    // Auto is still recorded in fast mode, but nothing is drawn; the lines explain why.
    if (state.QualityMode == 1)
        return {QStringLiteral("現在、高速モードになっています。"),
                QStringLiteral("高速モードの際、ヒストグラム表示は"),
                QStringLiteral("常に手動表示（クリックで表示）になります。")};
    // Draw at once only if a photo is on view and not yet charted.
    drawNow = state.PhotoDisplayed() && !display.HistogramShown;
    return {};
}

void ChooseHistogramManual(ViewerState& state) { state.HistogramAuto = 0; }
