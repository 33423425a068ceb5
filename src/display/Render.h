#pragma once
// The fitted view: RenderView turns SourceImage into the picture of the
// render area (the view, or one panorama pane) in the current quality mode,
// and tells the window which labels and controls to update.

#include "app/Effects.h"
#include "display/DisplayState.h"
#include "display/Fit.h"

#include <QString>
#include <optional>

struct FitPicture;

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

// Where a render draws: a picture (the view image, the slide buffer, the
// full-screen image, a preview or an export) and the area in it.
struct RenderTarget {
    Dib& Picture;
    int Width, Height;          // the render area
    int OriginX = 0, OriginY = 0;  // where it starts in the picture (a panorama pane)
};

// Renders SourceImage into the target's area. Sets the fit results and
// ends zoom mode. ahead: the photo drawn ahead, taken (its frame swapped
// out) when it was drawn as this render would draw it.
RenderResult RenderView(ViewerState& state, DisplayState& display, const RenderTarget& target,
                        FitPicture* ahead = nullptr);
// The main view: ViewWidth x ViewHeight at the pane origin.
RenderResult RenderView(ViewerState& state, DisplayState& display, Dib& target, FitPicture* ahead = nullptr);

// The magnification label: the percent right-aligned in three characters.
QString MagnificationText(int percent);

// Quality menu items (0 high quality, 1 fast).
Effects SetQualityMode(ViewerState& state, int mode);
// A click on the quality label toggles the mode.
Effects ToggleQualityMode(ViewerState& state, bool slideshowPaused);
// Wide-mode check box, menu item and key: the check box follows WideMode.
Effects ToggleWideMode(ViewerState& state);
