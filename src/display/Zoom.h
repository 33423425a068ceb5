#pragma once
// Zoom mode: RenderZoomView builds the whole photo at the zoom scale once as
// an off-screen canvas (AdjustImage); ShowZoomWindow copies the visible
// window of it to the target, so scrolling costs one copy per mouse move.

#include "display/DisplayState.h"
#include "display/Render.h"
#include "display/ZoomState.h"

struct ViewerState;
class Dib;

// The whole photo at the zoom scale with the displayed colours and sharpness
// (the export of a whole zoomed photo). False when it is too large to hold.
bool BuildWholeZoomedPhoto(const ViewerState& state, Dib& out);
// The same in two steps: the picture with its colours, then the sharpness
// level to apply to it (0 none), so a caller can sharpen while it encodes.
bool BuildWholeZoomedCanvas(const ViewerState& state, Dib& out);
int WholeZoomedSharpness(const ViewerState& state);

struct ZoomRenderResult {
    RenderResult Labels;          // labels, caption, histogram, repaint
    bool AllZoomButtons = false;  // enable zoom down, up and cancel
    bool MoveCursor = false;      // view cursor: four-way move
};

// Renders the displayed photo at ZoomScale / ZoomPercent into the target
// (the view, or the adjustment preview: the caller picks it), centred on
// the focus, and turns zoom mode on.
ZoomRenderResult RenderZoomView(ViewerState& state, DisplayState& display, ZoomView& zoom,
                                Dib& target);

struct ZoomWindowResult {
    bool HistogramChanged = false;
    bool Repaint = false;
};

// Copies the visible window of the canvas to the target and records the
// focus (the source point at the view centre). With `finish` the picture
// is sharpened and the histogram follows.
ZoomWindowResult ShowZoomWindow(ViewerState& state, DisplayState& display, ZoomView& zoom,
                                Dib& target, bool finish);
// The finishing step alone: sharpening and histogram of the window on view.
ZoomWindowResult FinishZoomWindow(ViewerState& state, DisplayState& display, const ZoomView& zoom,
                                  Dib& target);

// Dragging the zoomed picture. Screen coordinates, so the view moving
// under the mouse does not matter.
void BeginZoomDrag(ZoomView& zoom, int screenX, int screenY);
// Scrolls by the mouse movement; true when the window was copied again.
bool MoveZoomDrag(ViewerState& state, DisplayState& display, ZoomView& zoom, Dib& target,
                  int screenX, int screenY);
// Ends the drag; true when the picture moved and the finishing step ran.
bool EndZoomDrag(ViewerState& state, DisplayState& display, ZoomView& zoom, Dib& target,
                 ZoomWindowResult& finished);
