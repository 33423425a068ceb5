// The zoom canvas and the window copy, against straightforward per-pixel
// versions of the same rules.
#include "display/Adjust.h"
#include "display/ZoomCanvas.h"
#include "display/PixelHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// The fixed seed makes every run draw the same pixels. withBlack puts two black pixels diagonally
// at (0, 0) and (1, 1), and {1, 0, 0}, one step from black, at the top-right corner. This
// exercises the rule that a pair of black pixels is left unadjusted while near-black is still
// adjusted.
Dib RandomPhoto(int width, int height, unsigned seed, bool withBlack = false)
{
    Dib photo(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(photo, x, y, {int(random() % 256), int(random() % 256), int(random() % 256)});
    if (withBlack) {
        SetPixel(photo, 0, 0, {});
        SetPixel(photo, 1, 1, {});  // diagonal neighbours: both black
        SetPixel(photo, width - 1, 0, {1, 0, 0});
    }
    return photo;
}

// The rotated photo read pixel by pixel, as the rotation table says.
Rgb RotatedPixel(const Dib& photo, int rotation, int px, int py)
{
    // Rotations 1 and 255 are quarter turns that swap width and height, and 2 is a half turn. Any
    // other value reads the photo unturned.
    const bool turned = rotation == 1 || rotation == 255;
    const int w = turned ? photo.Height() : photo.Width();
    const int h = turned ? photo.Width() : photo.Height();
    switch (rotation) {
    // Here w is the turned width, which is the photo's height. For a 7 x 5 photo, output (0, 0)
    // reads photo (0, 4), so the bottom-left corner goes top-left: a turn to the right.
    case 1: return PixelAt(photo, py, w - 1 - px);
    case 2: return PixelAt(photo, w - 1 - px, h - 1 - py);
    // For 255, output (0, 0) reads the photo's top-right pixel: a turn to the left.
    case 255: return PixelAt(photo, h - 1 - py, px);
    default: return PixelAt(photo, px, py);
    }
}

// One smooth doubling done the slow way.
Dib ReferenceDoubling(const Dib& photo, int rotation, const ChannelTable* table)
{
    const bool turned = rotation == 1 || rotation == 255;
    const int w = turned ? photo.Height() : photo.Width();
    const int h = turned ? photo.Width() : photo.Height();
    Dib out(2 * w, 2 * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    // Each of the four sub-pixels of output pixel (x, y) averages that pixel with
                    // its diagonal neighbour toward the sub-pixel, clamped at the edges. At a
                    // corner the clamp picks the pixel itself, so the corner sub-pixel is copied
                    // unchanged.
                    const Rgb a = RotatedPixel(photo, rotation, x, y);
                    const Rgb b = RotatedPixel(photo, rotation, std::clamp(j ? x + 1 : x - 1, 0, w - 1),
                                               std::clamp(i ? y + 1 : y - 1, 0, h - 1));
                    // The halving truncates, so (255 + 0) / 2 gives 127.
                    int r = (a.r + b.r) / 2, g = (a.g + b.g) / 2, bl = (a.b + b.b) / 2;
                    if (table && !(a == Rgb{} && b == Rgb{})) {
                        // The table's contents are not read. Its presence only switches on these
                        // same parameters, which must match the ones the test builds the table
                        // from.
                        ColourParams params = MakeColourParams(30, 300, EffectSepia);
                        AdjustColour(r, g, bl, params);
                    }
                    SetPixel(out, 2 * x + j, 2 * y + i, {r, g, bl});
                }
    return out;
}

}  // namespace

TEST(CanvasReduction, LargePhotosStayAt200SmallOnesAt400)
{
    struct Case { int w, h, percent, e; };
    // The expected factors are percent / 200 for 1600 x 1200 and percent / 400 for 1280 x 1088,
    // rounded down. 640 x 480 at 799 % gives 1, not 2.
    for (const Case c : {Case{1600, 1200, 400, 2}, {1600, 1200, 800, 4}, {1600, 1200, 1600, 8},
                         {1600, 1200, 200, 1}, {1280, 1088, 800, 2}, {1280, 1088, 400, 1},
                         {640, 480, 1600, 4}, {640, 480, 799, 1}})
        EXPECT_EQ(CanvasReduction(c.w, c.h, c.percent), c.e) << c.w << "x" << c.h << " " << c.percent;
}

TEST(ZoomCanvas, SmoothDoublingMatchesTheRuleInEveryRotation)
{
    const Dib photo = RandomPhoto(7, 5, 3, true);
    const ChannelTable table(MakeColourParams(30, 300, EffectSepia));
    for (int rotation : {0, 1, 2, 255}) {
        for (const ChannelTable* adjust : {static_cast<const ChannelTable*>(nullptr), &table}) {
            const bool turned = rotation == 1 || rotation == 255;
            const int w = turned ? 5 : 7, h = turned ? 7 : 5;
            // A Scale of 0.5 photo pixels per canvas pixel is 200 %, so the zoom is twice the
            // turned size.
            ZoomCanvasSpec spec{.Scale = 0.5, .ZoomWidth = 2 * w, .ZoomHeight = 2 * h, .Adjust = adjust};
            Dib canvas, work;
            BuildZoomCanvas(photo, rotation, spec, canvas, work);
            EXPECT_EQ(canvas, ReferenceDoubling(photo, rotation, adjust))
                << "rotation " << rotation << (adjust ? " adjusted" : "");
        }
    }
}

TEST(ZoomCanvas, SmallPhotosAreDoubledTwiceThenStretched)
{
    const Dib photo = RandomPhoto(10, 8, 5);
    // The 10 x 8 photo turned right is 8 x 10; doubling gives 16 x 20, and doubling again gives 32
    // x 40.
    const Dib twice = ReferenceDoubling(ReferenceDoubling(photo, 1, nullptr), 0, nullptr);  // 32 x 40
    Dib canvas, work;
    // 400 %: the 4x canvas itself.
    BuildZoomCanvas(photo, 1, {.Scale = 0.25, .ZoomWidth = 32, .ZoomHeight = 40}, canvas, work);
    EXPECT_EQ(canvas, twice);
    // 300 %: the 4x canvas stretched (nearest pixel) to 24 x 30.
    BuildZoomCanvas(photo, 1, {.Scale = 1 / 3.0, .ZoomWidth = 24, .ZoomHeight = 30}, canvas, work);
    ASSERT_EQ(canvas.Width(), 24);
    ASSERT_EQ(canvas.Height(), 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(PixelAt(canvas, x, y), PixelAt(twice, x * 32 / 24, y * 40 / 30)) << x << "," << y;
    // 800 %, E = 2: the canvas stays 4x.
    BuildZoomCanvas(photo, 1, {.Scale = 0.125, .ZoomWidth = 64, .ZoomHeight = 80, .Reduction = 2},
                    canvas, work);
    EXPECT_EQ(canvas, twice);
    EXPECT_EQ(work.Width(), 1);  // scratch released
}

TEST(ZoomCanvas, ReductionAveragesBoxesOfTheWholePhoto)
{
    const Dib photo = RandomPhoto(8, 6, 9);
    Dib canvas, work;
    // A Scale of 2 is 50 %: each canvas pixel is the truncated mean of a 2 x 2 box of photo
    // pixels.
    BuildZoomCanvas(photo, 0, {.Scale = 2, .ZoomWidth = 4, .ZoomHeight = 3}, canvas, work);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Rgb p = PixelAt(photo, 2 * x + i, 2 * y + j);
                    r += p.r, g += p.g, b += p.b;
                }
            EXPECT_EQ(PixelAt(canvas, x, y), (Rgb{r / 4, g / 4, b / 4}));
        }
    // 100 % turned right is the rotated photo itself.
    BuildZoomCanvas(photo, 1, {.Scale = 1, .ZoomWidth = 6, .ZoomHeight = 8}, canvas, work);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(PixelAt(canvas, x, y), RotatedPixel(photo, 1, x, y));
}

// Photos large enough to be made in bands on several threads: every band
// boundary must give what one pass gives.
TEST(ZoomCanvas, LargePhotosMadeInBandsMatchTheRuleInEveryRotation)
{
    const Dib photo = RandomPhoto(2400, 1800, 4);
    Dib canvas, work;
    for (int rotation : {0, 1, 2, 255}) {
        SCOPED_TRACE(rotation);
        const bool turned = rotation == 1 || rotation == 255;
        const int w = turned ? 1800 : 2400, h = turned ? 2400 : 1800;
        // Half size in the turned frame, so each canvas pixel averages a 2 x 2 box of the rotated
        // photo.
        BuildZoomCanvas(photo, rotation, {.Scale = 2, .ZoomWidth = w / 2, .ZoomHeight = h / 2}, canvas, work);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                int r = 0, g = 0, b = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const Rgb p = RotatedPixel(photo, rotation, 2 * x + i, 2 * y + j);
                        r += p.r, g += p.g, b += p.b;
                    }
                ASSERT_EQ(PixelAt(canvas, x, y), (Rgb{r / 4, g / 4, b / 4})) << x << "," << y;
            }
    }
    // 100 %, unturned and without colour changes: the photo itself.
    BuildZoomCanvas(photo, 0, {.Scale = 1, .ZoomWidth = 2400, .ZoomHeight = 1800}, canvas, work);
    for (int y = 0; y < 1800; ++y)
        ASSERT_EQ(std::memcmp(canvas.Row(y), photo.Row(y), 2400 * 3), 0) << "row " << y;
}

TEST(ZoomCanvas, FastModeTakesTheNearestPixelPerCanvasPixel)
{
    const Dib photo = RandomPhoto(6, 4, 11);
    Dib canvas, work;
    // 800 % of a small photo with E = 2: a canvas pixel is a quarter photo pixel.
    for (int rotation : {0, 1, 2, 255}) {
        const bool turned = rotation == 1 || rotation == 255;
        const int w = turned ? 4 : 6, h = turned ? 6 : 4;
        // At 800 % with reduction 2 the canvas holds 4 pixels per photo pixel. Each canvas pixel
        // takes the photo pixel at x * 0.25 rounded half up and clamped to the last column. For w
        // = 6, x = 22 gives 6, which is clamped to 5.
        BuildZoomCanvas(photo, rotation,
                        {.Scale = 0.125, .ZoomWidth = 8 * w, .ZoomHeight = 8 * h, .Reduction = 2, .Fast = true},
                        canvas, work);
        // The canvas is 4w wide, not 8w; the remaining factor of 2 is left to the window copy.
        ASSERT_EQ(canvas.Width(), 4 * w);
        for (int y = 0; y < 4 * h; ++y)
            for (int x = 0; x < 4 * w; ++x)
                ASSERT_EQ(PixelAt(canvas, x, y),
                          RotatedPixel(photo, rotation, std::min(int(x * 0.25 + 0.5), w - 1),
                                       std::min(int(y * 0.25 + 0.5), h - 1)))
                    << rotation << ": " << x << "," << y;
    }
}

TEST(CopyZoomWindow, RepeatsCanvasPixelsAndClipsToTheArea)
{
    const Dib canvas = RandomPhoto(5, 4, 13);
    Dib target(20, 12);
    target.Fill(9, 9, 9);
    // E = 3 from canvas (1, 1), placed at (2, 1), clipped to the area (0, 0, 10, 10).
    CopyZoomWindow(canvas, 3, 1, 1, 2, 1, 30, 30, {0, 0, 10, 10}, target);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 1 && y < 10;
            const Rgb expected = inside ? PixelAt(canvas, 1 + (x - 2) / 3, 1 + (y - 1) / 3) : Grey(9);
            ASSERT_EQ(PixelAt(target, x, y), expected) << x << "," << y;
        }
    // Past the canvas nothing is written.
    target.Fill(9, 9, 9);
    // At factor 1 from canvas (3, 2), only 2 x 2 canvas pixels remain, so target pixels from
    // column 2 and row 2 keep their grey.
    CopyZoomWindow(canvas, 1, 3, 2, 0, 0, 20, 12, {0, 0, 20, 12}, target);
    EXPECT_EQ(PixelAt(target, 1, 1), PixelAt(canvas, 4, 3));
    EXPECT_EQ(PixelAt(target, 2, 1), Grey(9));
    EXPECT_EQ(PixelAt(target, 1, 2), Grey(9));
}
