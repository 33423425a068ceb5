#include "app/ViewerState.h"
#include "display/PixelHelpers.h"
#include "display/Render.h"
#include "display/Resample.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputeFit, Examples)
{
    struct Case {
        int w, h; bool wide;
        double f; int percent, left, top, cropX, cropY, box;
    };
    const Case cases[] = {
        {640, 480, false, 1.0, 100, 80, 60, 0, 0, 1},        // smaller: 100 %, centred
        {3000, 2000, false, 3.75, 27, 0, 33, 0, 0, 4},
        {3000, 2000, true, 2000.0 / 600, 30, 0, 0, 166, 0, 4},
        {1600, 1200, false, 2.0, 50, 0, 0, 0, 0, 2},         // exact fit: no margins
        {1, 1, false, 1.0, 100, 399, 299, 0, 0, 1},
        {12000, 1000, false, 15.0, 7, 0, 266, 0, 0, 15},    // panorama: thin band
        {12000, 1000, true, 1000.0 / 600, 60, 0, 0, 5333, 0, 2},
        {1600, 300, true, 1.0, 100, 0, 150, 400, 0, 1},      // wide, forced to 100 %
    };
    for (const Case& c : cases) {
        const FitGeometry fit = ComputeFit(c.w, c.h, 800, 600, c.wide);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.wide ? " wide" : ""));
        EXPECT_DOUBLE_EQ(fit.Factor, c.f);
        EXPECT_EQ(fit.Percent, c.percent);
        EXPECT_EQ(fit.Left, c.left);
        EXPECT_EQ(fit.Top, c.top);
        EXPECT_EQ(fit.CropX, c.cropX);
        EXPECT_EQ(fit.CropY, c.cropY);
        EXPECT_EQ(fit.Box, c.box);
    }
}

// A source whose every pixel is distinct: red = x * 10 + 5, green = y * 10 + 5, blue = 99.
Dib numbered(int w, int h)
{
    Dib dib(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dib, x, y, {x * 10 + 5, y * 10 + 5, 99});
    return dib;
}

struct RenderFixture : ::testing::Test {
    RenderFixture()
    {
        state.DisplayedPhoto = "p.jpg";
        state.GlobalEffect = 0;
        state.GlobalSharpness = 0;
        state.HistogramAuto = 0;
    }
    RenderResult render(int viewW, int viewH)
    {
        state.ViewWidth = viewW;
        state.ViewHeight = viewH;
        if (target.Width() < viewW || target.Height() < viewH) target.SetSize(viewW, viewH);
        return RenderView(state, display, target);
    }
    ViewerState state;
    DisplayState display;
    Dib target;
};

TEST_F(RenderFixture, RotationReadsTheRightSourcePixels)
{
    // 3 x 2 source shown at 100 % in a 5 x 5 view; for each rotation, the
    // rotated picture's corners in view order: top-left, top-right, bottom-left.
    state.SourceImage = numbered(3, 2);
    struct Case { int rotation; int w, h; Rgb topLeft, topRight, bottomLeft; };
    auto src = [](int x, int y) { return Rgb{x * 10 + 5, y * 10 + 5, 99}; };
    const Case cases[] = {
        {0, 3, 2, src(0, 0), src(2, 0), src(0, 1)},
        {1, 2, 3, src(0, 1), src(0, 0), src(2, 1)},    // clockwise: bottom-left comes to the top
        {2, 3, 2, src(2, 1), src(0, 1), src(2, 0)},
        {255, 2, 3, src(2, 0), src(2, 1), src(0, 0)},  // anticlockwise: top-right comes to the top
    };
    for (const Case& c : cases) {
        state.PhotoRotation = uint8_t(c.rotation);
        render(5, 5);
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(state.ImageWidth, c.w);
        EXPECT_EQ(state.ImageHeight, c.h);
        const int left = (5 - c.w) / 2, top = (5 - c.h) / 2;
        EXPECT_EQ(PixelAt(target, left, top), c.topLeft);
        EXPECT_EQ(PixelAt(target, left + c.w - 1, top), c.topRight);
        EXPECT_EQ(PixelAt(target, left, top + c.h - 1), c.bottomLeft);
        EXPECT_EQ(PixelAt(target, left - 1, top), Grey(0));
        EXPECT_EQ(PixelAt(target, left + c.w, top), Grey(0));
    }
}

TEST_F(RenderFixture, HighQualityAveragesBoxes)
{
    // 4 x 4 into 2 x 2: f = 2, n = 2, each view pixel averages a 2 x 2 block.
    state.SourceImage = numbered(4, 4);
    render(2, 2);
    EXPECT_EQ(PixelAt(target, 0, 0), (Rgb{10, 10, 99}));  // (5 + 15) / 2
    EXPECT_EQ(PixelAt(target, 1, 0), (Rgb{30, 10, 99}));
    EXPECT_EQ(PixelAt(target, 1, 1), (Rgb{30, 30, 99}));
    // Fast mode takes one pixel at the mapped point instead.
    state.QualityMode = 1;
    render(2, 2);
    EXPECT_EQ(PixelAt(target, 0, 0), (Rgb{5, 5, 99}));
    EXPECT_EQ(PixelAt(target, 1, 1), (Rgb{25, 25, 99}));
}

TEST_F(RenderFixture, BetweenOneAndTwoSamplesTheDoubledPhoto)
{
    // 3 x 1 into 2 x 1: f = 1.5, box 3 on the doubled grid: view x = 0
    // reads columns 0, 0, 1 and x = 1 reads 1, 2, 2.
    Dib source(3, 1);
    SetPixel(source, 0, 0, Grey(30));
    SetPixel(source, 1, 0, Grey(60));
    SetPixel(source, 2, 0, Grey(90));
    state.SourceImage = source;
    render(2, 1);
    EXPECT_EQ(PixelAt(target, 0, 0), Grey(40));
    EXPECT_EQ(PixelAt(target, 1, 0), Grey(80));
}

TEST_F(RenderFixture, BandsAroundThePhotoAreBlack)
{
    // 8 x 4 white into 4 x 4: f = 2, h = 1; row 0 is the top band, row 3
    // maps past the photo.
    state.SourceImage.SetSize(8, 4);
    state.SourceImage.Fill(255, 255, 255);
    target.SetSize(4, 4);
    target.Fill(7, 7, 7);
    render(4, 4);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(PixelAt(target, x, 0), Grey(0));
        EXPECT_EQ(PixelAt(target, x, 1), Grey(255));
        EXPECT_EQ(PixelAt(target, x, 2), Grey(255));
        EXPECT_EQ(PixelAt(target, x, 3), Grey(0));
    }
}

TEST_F(RenderFixture, BrightnessLiftsThePhotoButNotPureBlack)
{
    Dib source(2, 1);
    SetPixel(source, 0, 0, Grey(0));
    SetPixel(source, 1, 0, Grey(1));
    state.SourceImage = source;
    state.PhotoBrightness = 50;
    for (int quality : {0, 1}) {
        state.QualityMode = quality;
        render(4, 3);
        EXPECT_EQ(PixelAt(target, 1, 1), Grey(0)) << quality;
        EXPECT_EQ(PixelAt(target, 2, 1), Grey(51)) << quality;
        EXPECT_EQ(PixelAt(target, 0, 0), Grey(0)) << quality;  // margin
    }
}

TEST_F(RenderFixture, EffectsAndSharpeningOnlyInHighQuality)
{
    Dib source(2, 1);
    SetPixel(source, 0, 0, Grey(100));
    SetPixel(source, 1, 0, Grey(140));
    state.SourceImage = source;
    state.GlobalEffect = EffectSepia;
    state.GlobalSharpness = 8;
    render(2, 1);
    // Sepia of 100 = (100, 75, 50), of 140 = (140, 105, 70); the darker side
    // is darkened by D = 40, d = 44 (blue would go negative: lifted).
    EXPECT_EQ(PixelAt(target, 0, 0), (Rgb{56, 31, 6}));
    EXPECT_EQ(PixelAt(target, 1, 0), (Rgb{140, 105, 70}));
    EXPECT_EQ(PixelAt(state.FrameImage, 0, 0), (Rgb{100, 75, 50}));  // frame before sharpening
    state.QualityMode = 1;
    render(2, 1);
    EXPECT_EQ(PixelAt(target, 0, 0), Grey(100));
    // A photo's own settings win over the global ones; -1 switches sharpening off.
    state.QualityMode = 0;
    state.PhotoEffect = EffectMono;
    state.PhotoSharpness = -1;
    render(2, 1);
    EXPECT_EQ(PixelAt(target, 0, 0), Grey(100));
}

TEST_F(RenderFixture, PaneOriginPlacesTheArea)
{
    state.SourceImage.SetSize(2, 2);
    state.SourceImage.Fill(200, 0, 0);
    state.GlobalSharpness = 12;
    target.SetSize(6, 2);
    target.Fill(9, 9, 9);
    display.PaneOriginX = 3;
    state.PanoramaMode = 1;
    const RenderResult r = render(3, 2);
    EXPECT_EQ(PixelAt(target, 2, 0), Grey(9));   // left of the pane untouched
    EXPECT_EQ(PixelAt(target, 3, 0), (Rgb{200, 0, 0}));
    EXPECT_EQ(PixelAt(target, 4, 1), (Rgb{200, 0, 0}));
    EXPECT_EQ(PixelAt(target, 5, 1), Grey(0));   // the pane's right band
    EXPECT_FALSE(r.RitsuLbl.has_value());        // second pane: labels stay
    EXPECT_FALSE(r.JoutaiLbl.has_value());
}

TEST_F(RenderFixture, LabelsAndFitResults)
{
    state.SourceImage.SetSize(3000, 2000);
    state.ZoomActive = true;
    RenderResult r = render(800, 600);
    EXPECT_EQ(r.RitsuLbl, QString(" 27%"));
    EXPECT_EQ(r.SizeLbl, QString("3000x2000"));
    EXPECT_EQ(r.JoutaiLbl, QString("【全体を表示中】"));
    EXPECT_EQ(r.Caption, QString("Kuvolia"));
    EXPECT_EQ(r.HenshuHint, QString("現在の表示倍率…「27%」。キーボードの『Ｖ』『Ｂ』『Ｎ』キーで、縮小・拡大・解除ができます。"));
    EXPECT_EQ(r.ZoomButtonsNormal, true);
    EXPECT_FALSE(state.ZoomActive);
    EXPECT_EQ(state.ZoomFocusX, -1);
    EXPECT_DOUBLE_EQ(state.ZoomScale, 3.75);
    EXPECT_EQ(display.FitTop, 33);
    EXPECT_EQ(MagnificationText(100), "100%");
    EXPECT_EQ(MagnificationText(7), "  7%");

    state.PanoramaMode = 3;
    r = render(400, 300);
    EXPECT_EQ(r.RitsuLbl, QString("   %"));
    EXPECT_EQ(r.JoutaiLbl, QString("【パノラマモード】"));
    EXPECT_EQ(r.SizeLbl, QString());
    EXPECT_EQ(r.ZoomButtonsNormal, false);

    state.PanoramaMode = 0;
    state.SlideshowRunning = true;
    r = render(800, 600);
    EXPECT_EQ(r.JoutaiLbl, QString("【スライドショー】"));
    EXPECT_EQ(r.Caption, QString("Kuvolia（スライドショーMode）"));
    EXPECT_FALSE(r.RitsuLbl.has_value());
    EXPECT_FALSE(r.Repaint);
}

TEST_F(RenderFixture, TinyAndPanoramaPhotos)
{
    state.SourceImage.SetSize(1, 1);
    state.SourceImage.Fill(10, 20, 30);
    state.PhotoBrightness = 5;
    render(800, 600);
    EXPECT_EQ(PixelAt(target, 399, 299), (Rgb{15, 25, 35}));
    EXPECT_EQ(PixelAt(target, 400, 299), Grey(0));
    EXPECT_EQ(PixelAt(target, 399, 300), Grey(0));

    // 12000 x 100, red = x mod 256: normal mode averages 15-pixel boxes into
    // a 7-row band; wide mode shows the middle 800 columns at 100 %.
    state.PhotoBrightness = 0;
    state.SourceImage = Dib(12000, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 12000; ++x) SetPixel(state.SourceImage, x, y, {x % 256, 0, 0});
    render(800, 600);
    EXPECT_EQ(display.FitTop, 296);
    EXPECT_EQ(PixelAt(target, 0, 296), (Rgb{7, 0, 0}));      // (0 + ... + 14) / 15
    EXPECT_EQ(PixelAt(target, 0, 295), Grey(0));
    state.WideMode = true;
    render(800, 600);
    EXPECT_EQ(display.FitCropX, 5600);
    EXPECT_EQ(display.FitTop, 250);
    EXPECT_EQ(PixelAt(target, 0, 250), (Rgb{5600 % 256, 0, 0}));
    EXPECT_EQ(PixelAt(target, 799, 349), (Rgb{6399 % 256, 0, 0}));
    EXPECT_EQ(PixelAt(target, 799, 350), Grey(0));
}

TEST_F(RenderFixture, NothingDecodedOrNoAreaStaysBlack)
{
    target.SetSize(4, 4);
    target.Fill(9, 9, 9);
    const RenderResult r = render(4, 4);  // SourceImage empty
    EXPECT_EQ(PixelAt(target, 1, 1), Grey(0));
    EXPECT_EQ(r.SizeLbl, QString("0x0"));
    state.SourceImage.SetSize(2, 2);
    render(0, 0);
    EXPECT_TRUE(state.FrameImage.IsEmpty());
}

TEST_F(RenderFixture, PhotoFarLargerThanTheView)
{
    // 20000 x 2 into a 4 x 4 view: box 5000 is cut to 4096 samples, still
    // an exact average of a uniform photo and no overflow of the sums.
    state.SourceImage.SetSize(20000, 2);
    state.SourceImage.Fill(255, 255, 255);
    render(4, 4);
    EXPECT_EQ(display.FitTop, 2);  // the photo rounds to no height: one row at the middle
    EXPECT_EQ(PixelAt(target, 0, 2), Grey(255));
    EXPECT_EQ(PixelAt(target, 3, 2), Grey(255));
    EXPECT_EQ(PixelAt(target, 0, 3), Grey(0));
}

TEST_F(RenderFixture, HistogramFollowsModeAndSetting)
{
    state.SourceImage.SetSize(4, 4);
    state.SourceImage.Fill(128, 128, 128);
    state.HistogramAuto = 1;
    RenderResult r = render(8, 6);
    EXPECT_TRUE(r.HistogramChanged);
    EXPECT_TRUE(display.HistogramShown);
    state.QualityMode = 1;
    r = render(8, 6);
    EXPECT_TRUE(r.HistogramChanged);
    EXPECT_FALSE(display.HistogramShown);
    state.QualityMode = 0;
    state.SlideshowRunning = true;
    r = render(8, 6);
    EXPECT_FALSE(r.HistogramChanged);  // slideshow renders leave the chart alone
}

TEST(ModeCommands, QualityAndWide)
{
    ViewerState state;
    Effects r = ToggleQualityMode(state, false);
    EXPECT_EQ(state.QualityMode, 1);
    EXPECT_TRUE(r.SaveSettings && r.RefreshModeLabels);
    EXPECT_EQ(r.Render, Rerender::None);  // nothing displayed
    state.DisplayedPhoto = "x.jpg";
    state.ZoomActive = true;
    r = SetQualityMode(state, 0);
    EXPECT_EQ(r.Render, Rerender::ZoomView);
    EXPECT_TRUE(r.RedrawComments);
    EXPECT_TRUE(ToggleQualityMode(state, true).StopSlideshow);
    EXPECT_EQ(state.QualityMode, 0);
    state.CommandsEnabled = false;
    EXPECT_FALSE(SetQualityMode(state, 1).Done);
    EXPECT_EQ(state.QualityMode, 0);

    r = ToggleWideMode(state);  // zoomed: only the check box changes
    EXPECT_TRUE(state.WideMode);
    EXPECT_EQ(r.Render, Rerender::None);
    state.ZoomActive = false;
    r = ToggleWideMode(state);
    EXPECT_FALSE(state.WideMode);
    EXPECT_EQ(r.Render, Rerender::View);
}

}  // namespace
