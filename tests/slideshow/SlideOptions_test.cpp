/*
 * Tests the slideshow options logic: free display times parsed from text, the sharpness box's
 * index mapped to a level and back, choices built from the viewer state, and their commit back
 * into it. The commit is all or nothing, so a refused free time keeps every other choice from
 * reaching the state.
 */
#include "app/ViewerState.h"
#include "slideshow/SlideOptions.h"

#include <gtest/gtest.h>

using namespace SlideOptions;

TEST(SlideOptions, FreeTimeTakesWholeSecondsFromOneTo99999Only)
{
    // Only plain ASCII digits pass, leading zeros allowed, for a value from 1 to 99999; signs,
    // spaces, fractions, hex and full-width digits are refused.
    struct Case {
        const char* text;
        int seconds;  // 0: refused
    } cases[] = {{"1", 1},     {"99999", 99999}, {"00007", 7}, {"0", 0},     {"100000", 0}, {"1.5", 0},
                 {"-3", 0},    {"+3", 0},        {"", 0},      {" 5", 0},    {"99999999", 0},
                 {"１０", 0},  {"5秒", 0},       {"0x10", 0}};
    for (const Case& c : cases) {
        const std::optional<int> got = ParseFreeSeconds(QString::fromUtf8(c.text));
        if (c.seconds == 0) EXPECT_FALSE(got.has_value()) << c.text;
        else EXPECT_EQ(got.value_or(-1), c.seconds) << c.text;
    }
}

// Indices 0 to 5 give levels 4 to 16, and index 6 gives level 0.
TEST(SlideOptions, SharpnessBoxMapsLevelsBothWays)
{
    const int levels[] = {4, 6, 8, 10, 12, 16, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(SharpLevelOf(i), levels[i]);
        EXPECT_EQ(SharpIndexOf(levels[i]), i);
    }
    EXPECT_EQ(SharpIndexOf(7), 6);  // any other level shows "なし"
}

// Values with no button fall back to a default: interval 7 shows 10, effect 9 shows 0, comment
// position 0 shows 1.
TEST(SlideOptions, OpeningShowsTheSettingsAndFallsBackForStrayValues)
{
    ViewerState s;
    s.PhotoCount = 5;
    s.CurrentPhoto = 5;
    s.SlideIntervalSeconds = 7;  // no button of its own
    s.SlideEffect = 9;
    s.CommentPosition = 0;
    s.QualityMode = 1;
    const SlideChoices c = ChoicesFrom(s);
    EXPECT_TRUE(c.StartFromFirst);  // only at the last photo
    EXPECT_EQ(c.Interval, 10);
    EXPECT_EQ(c.SlideEffect, 0);
    EXPECT_EQ(c.CommentPosition, 1);
    EXPECT_FALSE(c.HighQuality);
    s.CurrentPhoto = 4;
    EXPECT_FALSE(ChoicesFrom(s).StartFromFirst);
}

// With "1.5" refused, the state keeps its defaults (interval 5, repeat 0, effect 2); with "12"
// both the preset 30 and the free 12 are stored, and sharpness index 6 stores level 0.
TEST(SlideOptions, AnInvalidFreeTimeCommitsNothingEvenWithAPresetChosen)
{
    ViewerState s;
    SlideChoices c = ChoicesFrom(s);
    c.Interval = 30;
    c.Repeat = true;
    c.SlideEffect = 3;
    c.FreeText = "1.5";
    EXPECT_FALSE(Commit(c, s));
    EXPECT_EQ(s.SlideIntervalSeconds, 5);
    EXPECT_EQ(s.SlideRepeat, 0);
    EXPECT_EQ(s.SlideEffect, 2);

    c.FreeText = "12";
    c.SharpIndex = 6;
    c.Panorama = 3;
    ASSERT_TRUE(Commit(c, s));
    EXPECT_EQ(s.SlideIntervalSeconds, 30);
    EXPECT_EQ(s.SlideFreeSeconds, 12);
    EXPECT_EQ(s.SlideRepeat, 1);
    EXPECT_EQ(s.SlideEffect, 3);
    EXPECT_EQ(s.GlobalSharpness, 0);
    EXPECT_EQ(s.PanoramaMode, 3);
}
