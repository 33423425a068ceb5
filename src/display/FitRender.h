#pragma once
// The pixels of a fitted render as a function of what they depend on, so
// that a photo can be drawn ahead, off the window's thread, and the picture
// taken on opening only when it is the one a render on the spot would make.

#include "display/Fit.h"
#include "platform/Dib.h"

#include <cstdint>

struct ViewerState;
struct PhotoEditState;

// The view's side of a render: the area and the settings that apply to
// every photo.
struct FitView {
    int Width = 0, Height = 0;
    int QualityMode = 0;
    bool Wide = false;
    int GlobalEffect = 0, GlobalSharpness = 0;
    bool AdjustPreview = false;  // the brightness dialog draws its own values
    bool operator==(const FitView&) const = default;
};
FitView FitViewOf(const ViewerState& state, int width, int height);

// Everything besides the source pixels that a fitted render's pixels depend
// on, with the mode rules applied (fast mode: no effect, no sharpening).
struct FitKey {
    int Width = 0, Height = 0;
    int SourceWidth = 0, SourceHeight = 0;  // as decoded
    uint8_t Rotation = 0;
    bool Mirrored = false;  // the source is flipped for the camera's orientation
    bool Nearest = false;   // fast mode
    bool Wide = false;
    bool Adjusted = false;
    int Brightness = 0, Contrast = 256, Effect = 0;
    int Sharpness = 0;
    bool operator==(const FitKey&) const = default;
};
FitKey FitKeyFor(const FitView& view, const PhotoEditState& edits, const Dib& source, bool mirrored);
// The key of a render of the state's photo into an area of width x height.
FitKey FitKeyOf(const ViewerState& state, int width, int height);

FitGeometry FitOf(const FitKey& key);
// The frame (area-sized, the margins black) before sharpening, which the
// histogram reads.
void DrawFitFrame(const Dib& source, const FitKey& key, Dib& frame);

// A photo drawn ahead: the frame and the finished (sharpened) picture.
struct FitPicture {
    FitKey Key;
    Dib Frame, Picture;
    bool Drawn = false;
};
void DrawFitPicture(const Dib& source, const FitKey& key, FitPicture& out);
