#pragma once
// The per-pixel part of fitting a photo to the view: every view pixel is the
// average of a box of source pixels (or one source pixel in fast mode), read
// through the photo's rotation, optionally adjusted in colour.

#include "display/Adjust.h"
#include "display/Fit.h"
#include "platform/Dib.h"

#include <vector>

// Source positions of one view axis: for each view position, the box of
// source indices (in the source photo's own orientation) it averages.
struct AxisSamples {
    int Count = 0;                 // view positions that are computed
    int Box = 1;                   // samples per position
    std::vector<int> Index;        // Count x Box source indices
    std::vector<uint8_t> Inside;   // 0: the position lies outside the photo (black)
};

// View positions 0..viewSize-1-margin of one axis. `size` is the photo size
// along the axis after rotation; `flipped` when the rotation reverses it.
AxisSamples PlanAxis(int viewSize, int margin, double factor, int crop, int size, int box,
                     bool doubled, bool flipped);

// Renders the fitted photo into `frame` (already view-sized and black) at the
// fit's margins. `box` = 0 averages as the fit says (high quality); 1 takes
// the nearest pixel (fast). `adjust` null: plain copy of the averages;
// otherwise every pixel whose sums are not all zero goes through the table.
void RenderFitted(const Dib& source, int rotation, const FitGeometry& fit, bool nearest,
                  const ChannelTable* adjust, Dib& frame);
