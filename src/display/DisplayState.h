#pragma once
// Values of the display pipeline that live beside the shared ViewerState:
// where the pane starts in the target, what the last fit chose, and the
// histogram chart. Other parts read the fit results (zoom, export).

#include "platform/Dib.h"

struct DisplayState {
    int PaneOriginX = 0, PaneOriginY = 0;  // where the render area starts in the target
    int FitLeft = 0, FitTop = 0;           // margins of the fitted picture, view pixels
    int FitCropX = 0, FitCropY = 0;        // crop offsets of wide mode, source pixels
    bool HistogramShown = false;           // the chart matches the displayed picture
    Dib HistogramImage{128, 50};           // the chart itself

    bool AtFirstPane() const { return PaneOriginX == 0 && PaneOriginY == 0; }
};
