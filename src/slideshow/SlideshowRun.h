#pragma once
// The slideshow's run loop: the first slide, the display time, the steps
// forward, the end of the list (next folder, start again, or stop) and a
// stop that leaves the photo on screen current. What the user sees, and
// time itself, are asked of a SlideshowHost, so tests drive a run without
// a window or a clock.

#include <QString>

#include <cstdint>

struct ViewerState;

class SlideshowHost {
public:
    virtual ~SlideshowHost() = default;
    // Screen saver, cursors, caption and the slide buffer. EndRun is called
    // on every way out of a run, an exception included.
    virtual void BeginRun() = 0;
    virtual void EndRun(bool stoppedInWait) = 0;
    // The render area turns black before a first slide that is not on screen.
    virtual void BlankFirstSlide() = 0;
    virtual void OpenPhoto(int index) = 0;  // into the slide buffer while the run lasts
    // A slide opened may decode on a worker: the wait lasts until it has
    // arrived, and a stop gives it up (the name of its entry, empty when no
    // slide was decoding).
    virtual bool SlidePending() { return false; }
    virtual QString GiveUpSlide() { return {}; }
    virtual void DrawStrip(int direction) = 0;
    virtual void NextFolder() = 0;          // the next folder of the tree, wrapping to its root
    virtual void PreviousFolder() = 0;      // the previous one, not beyond the root
    // Draws the slide buffer with the chosen effect; false when stopped.
    virtual bool ShowTransition() = 0;
    virtual void KeepAwake() = 0;           // once per slide
    virtual void ProcessEvents() = 0;
    virtual uint32_t Ticks() = 0;           // milliseconds, may wrap
};

namespace Slideshow {

enum class WaitResult { Elapsed = 1, Stopped = 2 };

// Runs a slideshow to its end. Never re-enters: a call during a run returns at once.
void RunSlideshow(ViewerState& state, SlideshowHost& host);

// Waits out `seconds` from SlideTickMark while processing events, and on
// until the slide being decoded has arrived.
WaitResult WaitDisplayTime(ViewerState& state, SlideshowHost& host, int seconds);

// The stop request's flags; the run notices them at its next event point.
void RequestStop(ViewerState& state);
// A next key: ends the wait early (ignored during a transition).
void RequestSkip(ViewerState& state);
// The run waits or draws: input stops or steps it instead of acting.
bool TakesInput(const ViewerState& state);

// The position is at the last photo of the display order (or the list is empty).
bool AtEndOfList(const ViewerState& state);

}  // namespace Slideshow
