#include "slideshow/Transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace Transitions;

namespace {

Dib Filled(int w, int h, uint8_t grey)
{
    Dib d(w, h);
    d.Fill(grey, grey, grey);
    return d;
}

// Plays the effect from an old picture to a new one, recording the target's
// first pixel after every step.
struct Played {
    std::vector<int> firstPixel;
    bool completed = false;
    Dib target;
};

Played PlayOn(const Settings& settings, const Dib& oldPicture, const Dib& next, int stopAfter = -1)
{
    Played run;
    run.target = oldPicture;
    Dib frame, snapshot;
    std::mt19937 random(7);
    run.completed = Play(settings, next, run.target, frame, snapshot, random, [&] {
        run.firstPixel.push_back(run.target.Row(0)[0]);
        return stopAfter < 0 || int(run.firstPixel.size()) < stopAfter;
    });
    EXPECT_EQ(frame.Width(), 1);
    EXPECT_EQ(snapshot.Width(), 1);
    return run;
}

}  // namespace

TEST(Transitions, SpeedTables)
{
    const int refreshes[] = {10, 50, 100, 500, 1000}, strips[] = {12, 6, 3, 2, 1}, frames[] = {8, 16, 32, 64, 128};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StarSandRefreshes(i), refreshes[i]);
        EXPECT_EQ(PageStripWidth(i), strips[i]);
        EXPECT_EQ(FadeFrames(i), frames[i]);
    }
}

// K + 1 strips, the last one repeating the far edge; a width that is not a
// multiple of the strip gives a narrower last strip.
TEST(Transitions, PageTurnStrips)
{
    struct Case {
        PageFrom from;
        int width, height, strip;
        std::vector<std::pair<int, int>> bands;
    };
    const Case cases[] = {
        {PageFrom::Left, 10, 4, 3, {{0, 3}, {3, 6}, {6, 9}, {9, 10}, {9, 10}}},
        {PageFrom::Right, 10, 4, 3, {{7, 10}, {4, 7}, {1, 4}, {0, 1}, {0, 1}}},
        {PageFrom::Top, 4, 6, 2, {{0, 2}, {2, 4}, {4, 6}, {5, 6}}},
        {PageFrom::Bottom, 4, 6, 2, {{4, 6}, {2, 4}, {0, 2}, {0, 1}}},
        {PageFrom::Left, 3, 3, 12, {{0, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const Band& b : PageTurnBands(c.from, c.width, c.height, c.strip)) got.push_back({b.first, b.last});
        EXPECT_EQ(got, c.bands) << int(c.from) << " " << c.width << "x" << c.height;
    }
}

TEST(Transitions, PageTurnDrawsOneStripPerStep)
{
    Settings s;
    s.effect = Effect::PageTurn;
    s.pageFrom = PageFrom::Right;
    s.pageSpeed = 2;  // 3 pixels
    const Played run = PlayOn(s, Filled(10, 4, 0), Filled(10, 4, 200));
    EXPECT_TRUE(run.completed);
    ASSERT_EQ(run.firstPixel.size(), 5u);  // K = 4, K + 1 steps
    EXPECT_EQ(run.firstPixel, (std::vector<int>{0, 0, 0, 200, 200}));  // column 0 arrives in step 4
    EXPECT_TRUE(run.target == Filled(10, 4, 200));
}

TEST(Transitions, FadeLevelsForEachMode)
{
    // 8 frames (speed 0): d = 32.
    struct Case {
        FadeMode mode;
        std::vector<int> levels;  // the first pixel after each step
    };
    const int oldGrey = 100, newGrey = 200;
    auto in = [&](int j) { return std::max(newGrey - 32 * (8 - j), 0); };
    auto out = [&](int j) { return std::max(oldGrey - 32 * j, 0); };
    std::vector<int> outAndIn{oldGrey}, outThenIn{oldGrey}, inOnly, outOnly{oldGrey};
    for (int j = 0; j <= 8; ++j) outAndIn.push_back(std::min(in(j) + out(j + 1), 255));
    for (int j = 1; j <= 8; ++j) outThenIn.push_back(out(j)), outOnly.push_back(out(j));
    for (int j = 0; j <= 8; ++j) outThenIn.push_back(in(j)), inOnly.push_back(in(j));
    const Case cases[] = {{FadeMode::OutAndIn, outAndIn}, {FadeMode::OutThenIn, outThenIn},
                          {FadeMode::InOnly, inOnly}, {FadeMode::OutOnly, outOnly}};
    for (const Case& c : cases) {
        Settings s;
        s.effect = Effect::Fade;
        s.fadeMode = c.mode;
        s.fadeSpeed = 0;
        const Played run = PlayOn(s, Filled(6, 4, uint8_t(oldGrey)), Filled(6, 4, uint8_t(newGrey)));
        EXPECT_TRUE(run.completed);
        EXPECT_EQ(run.firstPixel, c.levels) << int(c.mode);
        EXPECT_TRUE(run.target == Filled(6, 4, uint8_t(newGrey))) << int(c.mode);
    }
    // In only and out then in start the new picture from black.
    EXPECT_EQ(inOnly.front(), 0);
    EXPECT_EQ(outThenIn[8], 0);
}

TEST(Transitions, StarSandCoversEveryPixelOnceInBatches)
{
    std::mt19937 random(42);
    std::vector<uint32_t> order = StarSandOrder(5000, random);
    std::sort(order.begin(), order.end());
    std::vector<uint32_t> all(5000);
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(order, all);

    struct Case {
        int w, h, speed;
        size_t steps;
    };
    // Two steps before the copying (the table, the shuffle), then one per batch
    // of N div S pixels; fewer pixels than refreshes: one pixel per refresh.
    for (const Case c : {Case{100, 50, 2, 2 + 100}, Case{5, 5, 4, 2 + 25}, Case{30, 10, 0, 2 + 10}}) {
        Settings s;
        s.effect = Effect::StarSand;
        s.starSandSpeed = c.speed;
        const Played run = PlayOn(s, Filled(c.w, c.h, 0), Filled(c.w, c.h, 90));
        EXPECT_EQ(run.firstPixel.size(), c.steps) << c.w << "x" << c.h;
        EXPECT_TRUE(run.target == Filled(c.w, c.h, 90));
    }
}

// A stop in the middle leaves the new picture whole on the target.
TEST(Transitions, AStopCompletesTheNewPictureAtOnce)
{
    for (Effect effect : {Effect::StarSand, Effect::PageTurn, Effect::Fade}) {
        Settings s;
        s.effect = effect;
        const Played run = PlayOn(s, Filled(64, 48, 10), Filled(64, 48, 220), 3);
        EXPECT_FALSE(run.completed) << int(effect);
        EXPECT_EQ(run.firstPixel.size(), 3u) << int(effect);
        EXPECT_TRUE(run.target == Filled(64, 48, 220)) << int(effect);
    }
    Settings none;
    none.effect = Effect::None;
    const Played run = PlayOn(none, Filled(8, 8, 0), Filled(8, 8, 50));
    EXPECT_TRUE(run.completed);
    EXPECT_TRUE(run.firstPixel.empty());
    EXPECT_TRUE(run.target == Filled(8, 8, 50));
}
