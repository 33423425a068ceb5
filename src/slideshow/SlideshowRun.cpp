#include "slideshow/SlideshowRun.h"

#include "app/PendingStep.h"
#include "app/ViewerState.h"
#include "thumbnails/Strip.h"

#include <algorithm>

namespace Slideshow {

namespace {

// Restores what a run changed, however it ends.
class RunScope {
public:
    RunScope(ViewerState& s, SlideshowHost& host) : s_(s), host_(host)
    {
        host_.BeginRun();
        s_.CommandsEnabled = false;
        s_.SlideshowRunning = true;
    }
    ~RunScope()
    {
        host_.GiveUpSlide();  // none is left but on an error: it must not arrive after the run
        s_.SlideshowWaiting = s_.SlideTransitionRunning = false;
        s_.SlideshowRunning = false;
        s_.CommandsEnabled = true;
        host_.EndRun(stoppedInWait);
    }
    bool stoppedInWait = false;

private:
    ViewerState& s_;
    SlideshowHost& host_;
};

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool AtRoot(const ViewerState& s)
{
    const int n = s.PhotoFolderNo;
    return n >= 1 && n <= 3 && SameName(s.CurrentFolder, s.PhotoFolderPath[size_t(n)]);
}

int FirstPosition(const ViewerState& s) { return s.StripDirection == -1 ? s.PhotoCount : std::min(1, s.PhotoCount); }
int LastPosition(const ViewerState& s) { return s.StripDirection == -1 ? std::min(1, s.PhotoCount) : s.PhotoCount; }

class Run {
public:
    Run(ViewerState& s, SlideshowHost& host) : s_(s), host_(host) {}

    void Go()
    {
        RunScope scope(s_, host_);
        const int seconds = s_.SlideIntervalSeconds != 0 ? s_.SlideIntervalSeconds : s_.SlideFreeSeconds;
        s_.SlideTickMark = host_.Ticks();
        PrepareFirstSlide();
        WaitResult wait = WaitDisplayTime(s_, host_, 1);
        while (!ended_ && wait == WaitResult::Elapsed) {
            host_.KeepAwake();
            if (!host_.ShowTransition()) return;  // stopped: the new photo stays current
            pending_ = wrapped_ = false;
            s_.SlideTickMark = host_.Ticks();
            PrepareNextSlide();
            wait = WaitDisplayTime(s_, host_, seconds);
        }
        if (ended_ || wait != WaitResult::Stopped) return;
        scope.stoppedInWait = true;
        StopInWait();
    }

private:
    void PrepareFirstSlide()
    {
        if (s_.PhotoCount > 0 && !FirstSlideOnScreen()) {
            host_.BlankFirstSlide();
            s_.DisplayedPhoto.clear();
            StepForward();  // opens the current entry without moving on
            pending_ = false;
            return;
        }
        PrepareNextSlide();
    }

    bool FirstSlideOnScreen() const
    {
        if (!s_.PhotoDisplayed()) return false;
        if (s_.FullScreenActive) return true;
        const int i = s_.CurrentPhoto;
        return i >= 1 && i <= s_.PhotoCount && SameName(s_.DisplayedFolder, s_.CurrentFolder) &&
               SameName(s_.DisplayedPhoto, s_.PhotoList[size_t(i)].Name);
    }

    void PrepareNextSlide()
    {
        pending_ = true;
        if (!AtEndOfList(s_)) return StepForward();
        EndOfList();
        if (ended_) return;
        // Round to the first photo, maybe of another folder: the step shows
        // that entry itself (names repeat between folders, so no step by name).
        wrapped_ = true;
        host_.OpenPhoto(s_.CurrentPhoto);
    }

    // After the last photo: the next folder holding photos, the first photo again, or the end.
    void EndOfList()
    {
        const int n = s_.PhotoFolderNo;
        if (s_.SlideNextFolder && n > 0) {
            const QString start = s_.CurrentFolder;
            for (int guard = 0; guard < 100000; ++guard) {
                host_.NextFolder();
                if (!s_.SlideRepeat && AtRoot(s_)) {
                    ended_ = true;
                    break;
                }
                if (s_.PhotoCount > 0) break;
                // Round the whole tree without a photo: nothing left to show.
                if (SameName(s_.CurrentFolder, start)) {
                    ended_ = true;
                    break;
                }
            }
        }
        s_.CurrentPhoto = FirstPosition(s_);
        Strip::StorePosition(s_);
        host_.DrawStrip(s_.StripDirection);
        if (!s_.SlideRepeat && (!s_.SlideNextFolder || n == 0)) ended_ = true;
        if (s_.PhotoCount == 0) ended_ = true;  // a folder without photos shows nothing
    }

    void StepForward() { Step(s_.StripDirection != -1); }

    // unfinished: a slide given up before it arrived, which counts as on screen.
    void Step(bool next, const QString& unfinished = QString())
    {
        const Strip::Step step = PhotoStepPast(s_, unfinished, next, false);
        if (step.moved) host_.DrawStrip(step.drawDirection);
        if (step.open) host_.OpenPhoto(s_.CurrentPhoto);
    }

    void StopInWait()
    {
        const QString unfinished = host_.GiveUpSlide();
        s_.SlideshowRunning = false;
        if (!pending_) {
            host_.OpenPhoto(s_.CurrentPhoto);
            return;
        }
        // The prepared step went round to the first photo (of this folder or
        // the next): back to the last one, in the folder it was in.
        if (wrapped_ || (s_.CurrentPhoto == FirstPosition(s_) && s_.PhotoFolderNo > 0)) {
            if (s_.SlideNextFolder && s_.PhotoFolderNo > 0) {
                for (int guard = 0; guard < 100000; ++guard) {
                    host_.PreviousFolder();
                    if (s_.PhotoCount > 0 || AtRoot(s_)) break;
                }
            }
            s_.CurrentPhoto = LastPosition(s_);
            Strip::StorePosition(s_);
            host_.DrawStrip(s_.StripDirection);
            if (s_.CurrentPhoto >= 1) host_.OpenPhoto(s_.CurrentPhoto);
            return;
        }
        Step(s_.StripDirection == -1, unfinished);
    }

    ViewerState& s_;
    SlideshowHost& host_;
    bool ended_ = false;    // the end-of-list rule ended the run
    bool pending_ = false;  // a prepared photo is not on screen yet
    bool wrapped_ = false;  // the pending step went round to the first photo
};

bool running = false;

}  // namespace

void RunSlideshow(ViewerState& state, SlideshowHost& host)
{
    if (running || state.SlideshowRunning) return;
    running = true;
    try {
        Run(state, host).Go();
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}

WaitResult WaitDisplayTime(ViewerState& s, SlideshowHost& host, int seconds)
{
    s.SlideshowWaiting = true;
    s.SkipWaitRequest = false;
    const uint32_t limit = uint32_t(std::max(seconds, 0)) * 1000u;
    uint32_t elapsed = 0;
    do {
        const uint32_t now = host.Ticks();
        if (now < s.SlideTickMark) s.SlideTickMark = now;  // the counter wrapped
        elapsed = now - s.SlideTickMark;
        host.ProcessEvents();
    } while (s.SlideshowWaiting && ((!s.SkipWaitRequest && elapsed < limit) || host.SlidePending()));
    if (!s.SlideshowWaiting) return WaitResult::Stopped;
    s.SlideshowWaiting = false;
    return WaitResult::Elapsed;
}

void RequestStop(ViewerState& s)
{
    s.SlideshowWaiting = false;
    s.SlideTransitionRunning = false;
}

void RequestSkip(ViewerState& s)
{
    if (s.SlideshowWaiting) s.SkipWaitRequest = true;
}

bool TakesInput(const ViewerState& s)
{
    return s.SlideshowRunning && (s.SlideshowWaiting || s.SlideTransitionRunning);
}

bool AtEndOfList(const ViewerState& s)
{
    if (s.PhotoCount == 0) return true;
    return s.StripDirection == -1 ? s.CurrentPhoto == 1 : s.CurrentPhoto == s.PhotoCount;
}

}  // namespace Slideshow
