#pragma once
// What a command asks the window to do after it has changed the shared
// state. Every command returns one Effects; the window carries out every
// field in one place, so nothing a command asks for can be left out.

enum class Rerender { None, View, ZoomView };

struct Effects {
    bool Done = false;              // false: refused or ignored, nothing else to do
    bool StopSlideshow = false;     // the input only stops the waiting slideshow
    bool FocusDummy = false;        // keyboard focus back to the hidden button
    bool SaveSettings = false;
    bool RefreshModeLabels = false; // quality, effect and sharpness labels
    bool RefreshSortIndicator = false;
    int RedrawStrip = 0;            // 0 none, else DrawStrip's direction (cursor refreshed)
    bool LeavePanorama = false;     // panes end: open the current photo alone again
    Rerender Render = Rerender::None;  // with the hourglass cursor
    // Sharpen the picture on view without rendering again. Never set
    // together with Render: a render already sharpens.
    bool SharpenOnly = false;
    bool RedrawComments = false;
    bool Repaint = false;

    static Effects Refused() { return {}; }
};
