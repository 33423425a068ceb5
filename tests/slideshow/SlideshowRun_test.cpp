// The run loop against a fake window: a folder tree held in memory, a clock
// that moves on with every look at it, and a log of what was shown.
#include "app/ViewerState.h"
#include "slideshow/SlideshowRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// A tree in depth-first order; the first folder is the photo folder's root.
struct Folder {
    QString path;
    int photos;
};

class FakeHost : public SlideshowHost {
public:
    FakeHost(ViewerState& s, std::vector<Folder> tree) : s_(s), tree_(std::move(tree)) { Enter(0); }

    void BeginRun() override { log.push_back("begin"); }
    void EndRun(bool stoppedInWait) override
    {
        log.push_back(stoppedInWait ? "end-stopped" : "end");
        endedWithCommands = s_.CommandsEnabled;
        endedRunning = s_.SlideshowRunning;
    }
    void BlankFirstSlide() override { log.push_back("black"); }
    void OpenPhoto(int index) override
    {
        if (throwOnOpen) throw std::runtime_error("decoder failed");
        decoding_ = 0;
        if (s_.SlideshowRunning && decodePolls > 0) {
            decoding_ = index;  // arrives after that many looks at the events
            pollsLeft_ = decodePolls;
            return;
        }
        Arrive(index);
    }
    bool SlidePending() override { return decoding_ != 0; }
    QString GiveUpSlide() override
    {
        if (decoding_ == 0) return QString();
        ++givenUp;
        return s_.PhotoList[size_t(std::exchange(decoding_, 0))].Name;
    }
    void DrawStrip(int) override {}
    void NextFolder() override { Enter((folder_ + 1) % int(tree_.size())); }
    void PreviousFolder() override
    {
        if (folder_ > 0) Enter(folder_ - 1);
    }
    bool ShowTransition() override
    {
        ++transitions;
        s_.SlideTransitionRunning = true;
        if (onTransition) onTransition();
        onScreen = prepared;
        slides.push_back(onScreen);
        if (transitions > 1000) throw std::runtime_error("the run does not end");
        const bool completed = s_.SlideTransitionRunning;
        s_.SlideTransitionRunning = false;
        return completed;
    }
    void KeepAwake() override {}
    void ProcessEvents() override
    {
        if (decoding_ != 0 && --pollsLeft_ <= 0) Arrive(std::exchange(decoding_, 0));
        if (s_.SlideshowWaiting) {
            ++waitPolls;
            if (onWait) onWait();
        }
    }
    uint32_t Ticks() override { return now += 250; }

    std::vector<std::string> log;
    std::vector<QString> slides;  // what each transition brought on screen
    QString prepared, onScreen;
    int transitions = 0, waitPolls = 0;
    int decodePolls = 0;  // a slide decodes for that many looks at the events
    int givenUp = 0;
    bool throwOnOpen = false;
    bool endedWithCommands = false, endedRunning = true;
    std::function<void()> onWait, onTransition;
    uint32_t now = 1000;

private:
    void Arrive(int index)
    {
        const QString shown = s_.CurrentFolder + "/" + s_.PhotoList[size_t(index)].Name;
        s_.DisplayedPhoto = s_.PhotoList[size_t(index)].Name;
        s_.DisplayedFolder = s_.CurrentFolder;
        (s_.SlideshowRunning ? prepared : onScreen) = shown;
    }

    void Enter(int index)
    {
        folder_ = index;
        s_.CurrentFolder = tree_[size_t(index)].path;
        s_.PhotoCount = tree_[size_t(index)].photos;
        for (int i = 1; i <= s_.PhotoCount; ++i) s_.PhotoList[size_t(i)].Name = QString("p%1.jpg").arg(i);
        s_.PhotoList[size_t(s_.PhotoCount + 1)].Name.clear();
    }

    ViewerState& s_;
    std::vector<Folder> tree_;
    int folder_ = 0;
    int decoding_ = 0, pollsLeft_ = 0;  // the slide on its way
};

struct RunFixture : ::testing::Test {
    void Start(std::vector<Folder> tree, int current = 1)
    {
        s.PhotoFolderNo = 1;
        s.PhotoFolderPath[1] = tree[0].path;
        host = std::make_unique<FakeHost>(s, std::move(tree));
        s.CurrentPhoto = current;
        s.SlideIntervalSeconds = 1;
    }

    ViewerState s;
    std::unique_ptr<FakeHost> host;
};

std::vector<QString> Names(std::initializer_list<const char*> names)
{
    std::vector<QString> out;
    for (const char* n : names) out.push_back(QString::fromUtf8(n));
    return out;
}

}  // namespace

TEST_F(RunFixture, PlainRunShowsEveryPhotoOnceAndEndsAfterTheLast)
{
    Start({{"/r", 3}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    Slideshow::RunSlideshow(s, *host);
    // Nothing on screen: the view turns black and the current photo comes first.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "black", "end"}));
    EXPECT_EQ(host->slides, Names({"/r/p1.jpg", "/r/p2.jpg", "/r/p3.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 1);  // the rule put the position back at the start
    EXPECT_TRUE(host->endedWithCommands);
    EXPECT_FALSE(host->endedRunning);
    EXPECT_TRUE(s.CommandsEnabled);
    EXPECT_FALSE(s.SlideshowWaiting || s.SlideTransitionRunning || s.SlideshowRunning);
}

TEST_F(RunFixture, CurrentPhotoAlreadyOnScreenMakesTheNextOneTheFirstSlide)
{
    Start({{"/r", 3}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    s.DisplayedPhoto = "p1.jpg";
    s.DisplayedFolder = "/r";
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "end"}));  // no black view
    EXPECT_EQ(host->slides, Names({"/r/p2.jpg", "/r/p3.jpg"}));
}

TEST_F(RunFixture, RightToLeftRunsDownTheList)
{
    Start({{"/r", 3}}, 3);
    s.StripDirection = -1;
    s.SlideNextFolder = s.SlideRepeat = 0;
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides, Names({"/r/p3.jpg", "/r/p2.jpg", "/r/p1.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 3);
}

TEST_F(RunFixture, NextFolderWalksTheTreeSkippingEmptyFoldersAndEndsAtTheRoot)
{
    Start({{"/r", 1}, {"/r/a", 0}, {"/r/b", 2}});
    s.SlideNextFolder = 1;
    s.SlideRepeat = 0;
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides, Names({"/r/p1.jpg", "/r/b/p1.jpg", "/r/b/p2.jpg"}));
    EXPECT_EQ(s.CurrentFolder, "/r");  // the walk came back to the root and ended there
}

TEST_F(RunFixture, RepeatWithNextFolderGoesRoundAgainUntilStopped)
{
    Start({{"/r", 1}, {"/r/a", 1}});
    s.SlideNextFolder = s.SlideRepeat = 1;
    host->onTransition = [&] {
        if (host->transitions == 5) Slideshow::RequestStop(s);
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides, Names({"/r/p1.jpg", "/r/a/p1.jpg", "/r/p1.jpg", "/r/a/p1.jpg", "/r/p1.jpg"}));
}

TEST_F(RunFixture, RepeatOverATreeWithoutPhotosEnds)
{
    Start({{"/r", 0}, {"/r/a", 0}, {"/r/b", 0}});
    s.SlideNextFolder = s.SlideRepeat = 1;
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->transitions, 0);
    EXPECT_EQ(host->log.back(), "end");
}

TEST_F(RunFixture, RepeatAloneStartsAgainInTheSameFolder)
{
    Start({{"/r", 2}, {"/r/a", 5}});
    s.SlideNextFolder = 0;
    s.SlideRepeat = 1;
    host->onTransition = [&] {
        if (host->transitions == 4) Slideshow::RequestStop(s);
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides, Names({"/r/p1.jpg", "/r/p2.jpg", "/r/p1.jpg", "/r/p2.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 2);  // stopped in the transition: the new photo is current
}

// A stop during the wait undoes the step prepared off screen: the photo on
// screen is current again, also when the step had gone into the next folder.
struct StopInWaitCase {
    const char* name;
    std::vector<Folder> tree;
    int nextFolder, repeat;
    int stopAtTransition;  // stop in the wait that follows this transition
    const char* screen;
    const char* folder;
    int current;
};

class StopInWait : public RunFixture, public ::testing::WithParamInterface<StopInWaitCase> {};

TEST_P(StopInWait, LeavesThePhotoOnScreenCurrent)
{
    const StopInWaitCase& c = GetParam();
    Start(c.tree);
    s.SlideNextFolder = c.nextFolder;
    s.SlideRepeat = c.repeat;
    host->onWait = [&] {
        if (host->transitions == c.stopAtTransition) Slideshow::RequestStop(s);
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->log.back(), "end-stopped");
    EXPECT_EQ(host->onScreen, QString::fromUtf8(c.screen));
    EXPECT_EQ(s.CurrentFolder, QString::fromUtf8(c.folder));
    EXPECT_EQ(s.CurrentPhoto, c.current);
    EXPECT_EQ(s.DisplayedPhoto, s.PhotoList[size_t(s.CurrentPhoto)].Name);
    EXPECT_EQ(s.FolderPositions[1], c.current);
}

// The same stops while the slide prepared is still decoding (a plug-in
// slower than the display time): it is given up, never to arrive, and the
// step back counts it as on screen.
TEST_P(StopInWait, LeavesThePhotoOnScreenCurrentWhileTheNextSlideStillDecodes)
{
    const StopInWaitCase& c = GetParam();
    Start(c.tree);
    s.SlideNextFolder = c.nextFolder;
    s.SlideRepeat = c.repeat;
    host->onWait = [&] {
        if (host->transitions != c.stopAtTransition) return;
        host->decodePolls = 1000000;  // the slides up to here came in a few looks
        if (host->SlidePending()) Slideshow::RequestStop(s);
    };
    host->decodePolls = 3;
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->log.back(), "end-stopped");
    EXPECT_EQ(host->givenUp, 1);
    EXPECT_FALSE(host->SlidePending());
    EXPECT_EQ(host->onScreen, QString::fromUtf8(c.screen));
    EXPECT_EQ(s.CurrentFolder, QString::fromUtf8(c.folder));
    EXPECT_EQ(s.CurrentPhoto, c.current);
    EXPECT_EQ(s.DisplayedPhoto, s.PhotoList[size_t(s.CurrentPhoto)].Name);
    EXPECT_EQ(s.FolderPositions[1], c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopInWait,
    ::testing::Values(
        StopInWaitCase{"FirstWait", {{"/r", 3}}, 0, 0, 0, "/r/p1.jpg", "/r", 1},
        StopInWaitCase{"MidList", {{"/r", 3}}, 0, 0, 2, "/r/p2.jpg", "/r", 2},
        StopInWaitCase{"StepWentIntoNextFolder", {{"/r", 2}, {"/r/a", 0}, {"/r/b", 3}}, 1, 0, 2, "/r/p2.jpg", "/r", 2},
        StopInWaitCase{"StepWrappedRound", {{"/r", 3}}, 0, 1, 3, "/r/p3.jpg", "/r", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunFixture, StopInWaitAfterAWrapInAnotherFolderKeepsTheLastPhotoCurrent)
{
    Start({{"/elsewhere", 3}});
    s.PhotoFolderNo = 0;  // a folder outside the three photo folders
    s.SlideRepeat = 1;
    host->onWait = [&] {
        if (host->transitions == 3) Slideshow::RequestStop(s);
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->onScreen, "/elsewhere/p3.jpg");
    EXPECT_EQ(s.CurrentPhoto, 3);
}

TEST_F(RunFixture, SkipEndsTheWaitAtOnceAndTheRunGoesOn)
{
    Start({{"/r", 3}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    s.SlideIntervalSeconds = 60;
    host->onWait = [&] { Slideshow::RequestSkip(s); };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides.size(), 3u);
    EXPECT_EQ(host->log.back(), "end");
    EXPECT_LT(host->waitPolls, 10);  // one look per wait, not 60 seconds of them
}

TEST_F(RunFixture, ASlideSlowerThanTheDisplayTimeIsWaitedForBeforeItsTransition)
{
    Start({{"/r", 3}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    host->decodePolls = 12;  // 3 s of the fake clock against a 1 s display time
    std::vector<uint32_t> shownAt;
    host->onTransition = [&] {
        EXPECT_FALSE(host->SlidePending());
        shownAt.push_back(host->now);
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides, Names({"/r/p1.jpg", "/r/p2.jpg", "/r/p3.jpg"}));
    ASSERT_EQ(shownAt.size(), 3u);
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 3000u);
    EXPECT_EQ(host->givenUp, 0);
    EXPECT_EQ(host->log.back(), "end");
}

TEST_F(RunFixture, DisplayTimeIsMeasuredFromTheEndOfTheTransition)
{
    Start({{"/r", 3}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    s.SlideIntervalSeconds = 0;
    s.SlideFreeSeconds = 3;
    std::vector<uint32_t> shownAt;
    host->onTransition = [&] { shownAt.push_back(host->now); };
    Slideshow::RunSlideshow(s, *host);
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_LE(shownAt[0] - 1000, 1500u);  // the first slide one second after the start
    for (size_t i = 1; i < shownAt.size(); ++i) {
        EXPECT_GE(shownAt[i] - shownAt[i - 1], 3000u);
        EXPECT_LE(shownAt[i] - shownAt[i - 1], 3500u);
    }
}

TEST_F(RunFixture, WaitSurvivesTheTickCounterWrapping)
{
    Start({{"/r", 1}});
    s.SlideTickMark = 0xFFFFFF00u;
    host->now = 10;  // already past the wrap
    EXPECT_EQ(Slideshow::WaitDisplayTime(s, *host, 1), Slideshow::WaitResult::Elapsed);
    EXPECT_GE(host->now, 1000u);
    EXPECT_LE(host->now, 1300u);
}

TEST_F(RunFixture, AnErrorInsideTheRunStillRestoresEverything)
{
    Start({{"/r", 3}});
    host->throwOnOpen = true;
    EXPECT_THROW(Slideshow::RunSlideshow(s, *host), std::runtime_error);
    EXPECT_EQ(host->log.back(), "end");
    EXPECT_TRUE(host->endedWithCommands);
    EXPECT_TRUE(s.CommandsEnabled);
    EXPECT_FALSE(s.SlideshowRunning);
    // And the next run starts normally.
    host->throwOnOpen = false;
    s.SlideNextFolder = s.SlideRepeat = 0;
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(host->slides.size(), 3u);
}

TEST_F(RunFixture, ARunNeverStartsInsideARun)
{
    Start({{"/r", 2}});
    s.SlideNextFolder = s.SlideRepeat = 0;
    int inner = 0;
    host->onWait = [&] {
        if (inner++ == 0) Slideshow::RunSlideshow(s, *host);  // a second F9 while waiting
    };
    Slideshow::RunSlideshow(s, *host);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "begin"), 1);
    EXPECT_EQ(host->slides.size(), 2u);
}
