#pragma once
// The zoom canvas: the whole photo at the zoom scale (divided by the canvas
// reduction E), built once per zoom change, and the window copy that shows
// the visible part of it, enlarged by E.

#include "display/Adjust.h"
#include "platform/Dib.h"

#include <cstdint>
#include <vector>

// Photos above this many pixels keep the canvas at 200 %, smaller ones at 400 %.
inline constexpr int64_t LargePhotoPixels = 1'392'640;

// E for a photo of width x height (after rotation) at the percent.
int CanvasReduction(int imageWidth, int imageHeight, int percent);

struct ZoomCanvasSpec {
    double Scale = 1.0;           // source pixels per zoomed pixel
    int ZoomWidth = 0, ZoomHeight = 0;
    int Reduction = 1;            // E
    bool Fast = false;            // nearest pixel instead of averaging
    const ChannelTable* Adjust = nullptr;  // null: plain pixel values
};

// Builds the canvas (ZoomWidth / E x ZoomHeight / E) from the photo read
// through its rotation. `work` is scratch space for the small-photo double
// doubling; it is left at 1 x 1.
void BuildZoomCanvas(const Dib& source, int rotation, const ZoomCanvasSpec& spec, Dib& canvas,
                     Dib& work);

// Smooth doubling: every pixel becomes a 2 x 2 block, each the average of
// the pixel and its diagonal neighbour towards that corner (clamped at the
// edges). Rows are produced one at a time so that a following stretch never
// needs the whole doubled picture.
class SmoothDoubler {
public:
    SmoothDoubler(const Dib& source, int rotation, const ChannelTable* adjust);
    int Width() const { return 2 * width_; }
    int Height() const { return 2 * height_; }
    // Doubled row r (0..Height()-1) as Width() B,G,R pixels.
    void Row(int r, uint8_t* out);

private:
    const uint8_t* rotatedRow(int y);

    const Dib& source_;
    int rotation_;
    const ChannelTable* adjust_;
    int width_ = 0, height_ = 0;     // size after rotation
    std::vector<uint8_t> slots_[3];  // gathered rows of a turned photo, by y mod 3
    int slotRow_[3] = {-1, -1, -1};
    std::vector<uint8_t> toLeft_, toRight_;
};

// Copies the visible window to the target: canvas pixels from (canvasX,
// canvasY), each repeated E times, into the rectangle (left, top, width,
// height) of the target, clipped to `clip` (the render area). Positions
// that fall outside the canvas are left as they are.
struct CopyClip {
    int Left, Top, Width, Height;
};
void CopyZoomWindow(const Dib& canvas, int reduction, int canvasX, int canvasY, int left, int top,
                    int width, int height, const CopyClip& clip, Dib& target);
