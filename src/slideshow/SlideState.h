#pragma once
// The slideshow's run-time state beside the shared flags: the skip request
// of a next key, the moment the display time is measured from, the off-screen
// picture of the next slide, and the transitions' two work bitmaps.

#include "platform/Dib.h"

#include <cstdint>

struct SlideshowState {
    bool SkipWaitRequest = false;   // a next key during the wait: show the next slide now
    uint32_t SlideTickMark = 0;     // millisecond tick the display time runs from
    bool FullScreenSlideshow = false;  // the full-screen view was opened to run a slideshow
    Dib SlideBuffer;                // the next slide, ViewWidth x ViewHeight while a run lasts
    Dib EffectFrame{1, 1}, OldSnapshot{1, 1};  // shrunk to 1x1 between transitions
};
