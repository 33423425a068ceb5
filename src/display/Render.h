#pragma once
// The fitted view: RenderView turns SourceImage into the picture of the
// render area (the view, or one panorama pane) in the current quality mode,
// and tells the window which labels and controls to update.

#include "display/DisplayState.h"
#include "display/Fit.h"

#include <QString>
#include <optional>

struct ViewerState;

// What the window shows after a render; unset fields stay as they are.
struct RenderResult {
    std::optional<QString> RitsuLbl;     // magnification, e.g. " 27%"
    std::optional<QString> HenshuHint;   // hint of HenshuLbl
    std::optional<QString> JoutaiLbl;
    std::optional<QString> SizeLbl;
    std::optional<QString> Caption;      // window caption
    // true: zoom down/up enabled and zoom cancel disabled; false: the reverse.
    std::optional<bool> ZoomButtonsNormal;
    bool ResetCursors = false;           // view cursor arrow, drag cursor
    bool Repaint = false;                // repaint the full-screen form or the main window
    bool HistogramChanged = false;       // HistogramImage was drawn or cleared
};

// Renders SourceImage into `target` (the view image, slide buffer, full-screen
// image or adjustment preview: the caller picks it) over ViewWidth x
// ViewHeight at the pane origin. Sets the fit results and ends zoom mode.
RenderResult RenderView(ViewerState& state, DisplayState& display, Dib& target);

// The magnification label: the percent right-aligned in three characters.
QString MagnificationText(int percent);

// What a mode command asks the window to do next.
enum class Rerender { None, View, ZoomView };
struct ModeCommandResult {
    bool Ignored = false;         // commands disabled: nothing changed
    bool StopSlideshow = false;   // the click only stops the paused slideshow
    bool SaveSettings = false;
    bool RefreshModeLabels = false;
    bool Repaint = false;
    Rerender Render = Rerender::None;  // with the hourglass cursor
    bool RedrawComments = false;
};

// Quality menu items (0 high quality, 1 fast).
ModeCommandResult SetQualityMode(ViewerState& state, int mode);
// A click on the quality label toggles the mode.
ModeCommandResult ToggleQualityMode(ViewerState& state, bool slideshowPaused);
// Wide-mode check box, menu item and key: the check box follows WideMode.
ModeCommandResult ToggleWideMode(ViewerState& state);
