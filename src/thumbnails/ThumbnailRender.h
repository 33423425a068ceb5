#pragma once
// Drawing a decoded photo into the 80x60 thumbnail: fitted whole, or the part
// a zoomed companion file showed. Both read the photo through its rotation
// and may adjust brightness and contrast; neither sharpens (the caller does).

#include "display/Adjust.h"
#include "platform/Dib.h"

#include <cstdint>

// Rotation codes as PhotoRotation: 0, 1 right 90, 2 180, 255 left 90.
// Width and height of the photo after rotation.
int RotatedWidth(const Dib& photo, uint8_t rotation);
int RotatedHeight(const Dib& photo, uint8_t rotation);

// The whole photo fitted into the thumbnail (80x60, already black), centred
// with black bars. Each pixel averages at most 8 x 8 samples; a photo
// smaller than the thumbnail is enlarged (nearest pixel). `adjust` null: no
// colour adjustment.
void RenderFittedThumbnail(const Dib& photo, uint8_t rotation, const ChannelTable* adjust,
                           Dib& thumb);

// The zoomed view a companion file stored: ratio = displayed photo width /
// view width, focus in photo pixels (after rotation, at the decoded scale;
// focusX -1 = the centre). pixelLimit caps the zoomed photo's size as the
// view does.
struct ThumbZoom {
    double Ratio = 1.0;
    int FocusX = -1, FocusY = -1;
    int PixelLimit = 50'000'000;
};
void RenderZoomedThumbnail(const Dib& photo, uint8_t rotation, const ThumbZoom& zoom,
                           const ChannelTable* adjust, Dib& thumb);
