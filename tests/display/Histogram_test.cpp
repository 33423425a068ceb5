/*
 * Tests the grey histogram and the chart drawn from it. ComputeHistogram counts a rectangle's
 * pixels into 128 bins, and DrawHistogramChart turns the bins into white columns standing on the
 * bottom row of a 128 × 50 chart, or a larger one for a screen ratio. The height scale comes from
 * the tallest bin away from the extremes, and taller bins are cut at the top. DrawHistogram,
 * ClearHistogram, OnHistogramClick and the auto/manual menu choices are driven through a shared
 * ViewerState and DisplayState, which record whether a chart is shown.
 */
#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/Histogram.h"
#include "display/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

// Height of the white column at x of a chart.
int columnHeight(const Dib& chart, int x)
{
    // Counts the white dots of column x over the first HistogramHeight rows, which gives the
    // height drawn for that bin on an unscaled chart.
    int height = 0;
    for (int y = 0; y < HistogramHeight; ++y) height += PixelAt(chart, x, y) == Grey(255);
    return height;
}

TEST(Histogram, GreyPictureFillsOneColumn)
{
    Dib picture(100, 100);
    picture.Fill(128, 128, 128);
    // Grey 128 falls in bin 64, so each bin holds two grey levels, and all 100 × 100 = 10000
    // pixels land there.
    const HistogramBins bins = ComputeHistogram(picture, 0, 0, 100, 100);
    EXPECT_EQ(bins[64], 10000u);
    Dib chart;
    DrawHistogramChart(bins, chart);
    EXPECT_EQ(chart.Width(), 128);
    EXPECT_EQ(chart.Height(), 50);
    // With one bin in use, that bin sets the scale and fills all 50 rows.
    EXPECT_EQ(columnHeight(chart, 64), 50);
    EXPECT_EQ(PixelAt(chart, 64, 0), Grey(255));  // the column reaches the top
    EXPECT_EQ(columnHeight(chart, 63), 0);
}

TEST(Histogram, ScaleIgnoresTheExtremeBins)
{
    HistogramBins bins{};
    bins[0] = 100000;   // large black area
    bins[127] = 3;
    bins[40] = 51;      // step (51 + 49) div 50 = 2
    bins[41] = 1;
    Dib chart;
    DrawHistogramChart(bins, chart);
    // 51 counts at step 2, rounded up, gives 26 rows.
    EXPECT_EQ(columnHeight(chart, 40), 26);
    EXPECT_EQ(columnHeight(chart, 41), 1);
    // Bin 0 takes no part in the scale, so its 100000 / 2 is clipped to the chart height.
    EXPECT_EQ(columnHeight(chart, 0), 50);    // cut at the top
    // 3 counts at step 2, rounded up, gives 2 rows.
    EXPECT_EQ(columnHeight(chart, 127), 2);
    EXPECT_EQ(columnHeight(chart, 42), 0);
}

TEST(Histogram, EmptyAndBlackOnlyPictures)
{
    HistogramBins bins{};
    Dib chart;
    DrawHistogramChart(bins, chart);
    // All-zero bins draw no columns, even though no bin sets a scale.
    for (int x = 0; x < 128; ++x) EXPECT_EQ(columnHeight(chart, x), 0);
    bins[1] = 7;  // no count in bins 2..125: the scale stays 1
    // Drawing into the same chart again replaces the earlier picture.
    DrawHistogramChart(bins, chart);
    EXPECT_EQ(columnHeight(chart, 1), 7);
}

// A scaled screen gets the chart in its own dots: the same chart with each
// bin a column of `ratio` dots (rounded to whole dots) and finer heights.
TEST(Histogram, AScaledScreenGetsTheChartInItsOwnDots)
{
    HistogramBins bins{};
    bins[40] = 51;
    bins[41] = 1;
    struct Case {
        double ratio;
        int width, height;
        int left40, right40;  // bin 40's columns [left, right)
        int height40;         // 51 counts: step 2 on 50 rows, 1 on 75 or 100
    };
    // At ratio 1.5 the chart is 128 × 1.5 = 192 by 50 × 1.5 = 75, and bin 40 starts at 40 × 1.5 =
    // 60. At ratio 2 it covers columns 80 and 81. On 75 or 100 rows the step for 51 counts is 1.
    for (const Case c : {Case{1.0, 128, 50, 40, 41, 26}, Case{1.5, 192, 75, 60, 61, 51},
                         Case{2.0, 256, 100, 80, 82, 51}}) {
        SCOPED_TRACE(c.ratio);
        Dib chart;
        DrawHistogramChart(bins, chart, c.ratio);
        ASSERT_EQ(chart.Width(), c.width);
        ASSERT_EQ(chart.Height(), c.height);
        // Counts over the chart's own height, because columnHeight stops at HistogramHeight rows.
        auto white = [&](int x) {
            int n = 0;
            for (int y = 0; y < chart.Height(); ++y) n += PixelAt(chart, x, y) == Grey(255);
            return n;
        };
        EXPECT_EQ(white(c.left40 - 1), 0);
        for (int x = c.left40; x < c.right40; ++x) EXPECT_EQ(white(x), c.height40) << x;
        EXPECT_EQ(white(c.right40), 1);  // bin 41
        EXPECT_EQ(PixelAt(chart, c.left40, c.height - 1), Grey(255));  // columns stand on the bottom row
    }
}

struct HistogramState : ::testing::Test {
    HistogramState()
    {
        state.DisplayedPhoto = "p.jpg";
        state.ViewWidth = 8;
        state.ViewHeight = 6;
        // Frame: black margins, a 4 x 4 picture of white at (2, 1).
        state.FrameImage.SetSize(8, 6);
        state.FrameImage.FillRect(2, 1, 4, 4, 255, 255, 255);
        // FitLeft and FitTop tell DrawHistogram where the picture sits in the frame, so only the 4
        // × 4 white area is counted.
        display.FitLeft = 2;
        display.FitTop = 1;
    }
    ViewerState state;
    DisplayState display;
    Dib view{8, 6};
};

TEST_F(HistogramState, CountsOnlyThePictureNotTheMargins)
{
    ASSERT_TRUE(DrawHistogram(state, display, view));
    EXPECT_TRUE(display.HistogramShown);
    // White 255 lands in bin 127.
    EXPECT_EQ(columnHeight(display.HistogramImage, 127), 16);  // 16 pixels, scale 1
    EXPECT_EQ(columnHeight(display.HistogramImage, 0), 0);     // margins left out
}

TEST_F(HistogramState, FastModeReadsTheViewPicture)
{
    // In fast mode the counts come from the view passed in, not from FrameImage; only the picture
    // rectangle is painted grey there.
    state.QualityMode = 1;
    view.FillRect(2, 1, 4, 4, 128, 128, 128);
    DrawHistogram(state, display, view);
    EXPECT_EQ(columnHeight(display.HistogramImage, 64), 16);
    EXPECT_EQ(columnHeight(display.HistogramImage, 127), 0);
}

TEST_F(HistogramState, ZoomModeCentresTheArea)
{
    state.ZoomActive = true;
    view.Fill(128, 128, 128);
    // The 4-wide area is centred in the 8-wide view, and its height of 100 is cut to the view's 6
    // rows, giving 4 × 6 = 24 pixels.
    DrawHistogram(state, display, view, 4, 100);  // narrower than the view, taller
    EXPECT_EQ(columnHeight(display.HistogramImage, 64), 24);  // 4 wide x 6 high
}

TEST_F(HistogramState, ClickDrawsOnceUntilThePictureChanges)
{
    // A click asks for a drawing only while no chart is shown.
    EXPECT_EQ(OnHistogramClick(state, display, false), HistogramClick::Draw);
    DrawHistogram(state, display, view);
    EXPECT_EQ(OnHistogramClick(state, display, false), HistogramClick::Ignored);
    // Clearing hides the chart and blanks its image.
    EXPECT_TRUE(ClearHistogram(state, display));
    EXPECT_FALSE(display.HistogramShown);
    EXPECT_EQ(columnHeight(display.HistogramImage, 127), 0);
    // The true argument makes the click stop the slideshow instead of drawing.
    EXPECT_EQ(OnHistogramClick(state, display, true), HistogramClick::StopSlideshow);
    state.PanoramaMode = 2;
    // Panorama mode 2 ignores the click.
    EXPECT_EQ(OnHistogramClick(state, display, false), HistogramClick::Ignored);
}

TEST_F(HistogramState, NothingInFullScreenOrPreview)
{
    // In full screen, drawing and clearing both do nothing and report false.
    state.FullScreenActive = true;
    EXPECT_FALSE(DrawHistogram(state, display, view));
    EXPECT_FALSE(ClearHistogram(state, display));
    EXPECT_FALSE(display.HistogramShown);
}

TEST_F(HistogramState, AutomaticMenuInFastModeExplains)
{
    // Starts true so the test can see the fast-mode branch clear it.
    bool drawNow = true;
    state.QualityMode = 1;
    const QStringList lines = ChooseHistogramAuto(state, display, drawNow);
    EXPECT_EQ(state.HistogramAuto, 1);
    EXPECT_FALSE(drawNow);
    EXPECT_EQ(lines, (QStringList{"現在、高速モードになっています。", "高速モードの際、ヒストグラム表示は",
                                  "常に手動表示（クリックで表示）になります。"}));
    state.QualityMode = 0;
    // In normal quality the auto choice needs no explanation and keeps drawNow set.
    EXPECT_TRUE(ChooseHistogramAuto(state, display, drawNow).isEmpty());
    EXPECT_TRUE(drawNow);
    ChooseHistogramManual(state);
    EXPECT_EQ(state.HistogramAuto, 0);
}

}  // namespace
