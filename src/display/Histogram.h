#pragma once
// The brightness histogram: 128 bins of (red + green + blue) div 6 over the
// picture without its black margins, drawn as a 128 x 50 white-on-black chart.

#include "platform/Dib.h"

#include <QStringList>
#include <array>
#include <cstdint>

struct ViewerState;
struct DisplayState;

using HistogramBins = std::array<uint32_t, 128>;

inline constexpr int HistogramWidth = 128;
inline constexpr int HistogramHeight = 50;

// Counts the pixels of the width x height area at (left, top), clipped to the picture.
HistogramBins ComputeHistogram(const Dib& picture, int left, int top, int width, int height);
// The chart: the scale ignores the two darkest and two brightest bins. On a
// scaled screen (`ratio` dots per logical pixel) it is drawn in the screen's
// dots, each bin a column that many dots wide, heights counted in dots.
void DrawHistogramChart(const HistogramBins& bins, Dib& chart, double ratio = 1.0);

// Draws the chart of the displayed picture. `viewPicture` is the view's
// current picture, needed in zoom mode and fast mode where FrameImage does not
// hold it; zoomWidth/zoomHeight are the zoomed photo's size in zoom mode.
// Returns false when nothing is drawn (full screen, adjustment preview).
bool DrawHistogram(ViewerState& state, DisplayState& display, const Dib& viewPicture,
                   int zoomWidth = 0, int zoomHeight = 0);
bool ClearHistogram(const ViewerState& state, DisplayState& display);

// A click on the chart: draw when the picture shown is not charted yet.
enum class HistogramClick { Ignored, StopSlideshow, Draw };
HistogramClick OnHistogramClick(const ViewerState& state, const DisplayState& display,
                                bool slideshowPaused);

// The automatic-display menu item: sets the mode; in fast mode the returned
// lines explain that the chart stays manual, else `drawNow` tells whether to draw.
QStringList ChooseHistogramAuto(ViewerState& state, const DisplayState& display, bool& drawNow);
void ChooseHistogramManual(ViewerState& state);
