#include "thumbnails/ThumbnailRender.h"

#include "ThumbFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

int Nearest(double v) { return int(v + 0.5); }

// The fitted rendering written out pixel by pixel, as plainly as possible,
// to hold the optimised renderer to.
Dib ReferenceFitted(const Dib& photo, uint8_t rotation, const ChannelTable* adjust)
{
    const bool turned = rotation == 1 || rotation == 255;
    const int w = turned ? photo.Height() : photo.Width();
    const int h = turned ? photo.Width() : photo.Height();
    auto at = [&](int x, int y) {
        int px = x, py = y;
        if (rotation == 1) px = y, py = w - 1 - x;
        if (rotation == 2) px = w - 1 - x, py = h - 1 - y;
        if (rotation == 255) px = h - 1 - y, py = x;
        return photo.Row(py) + px * 3;
    };
    const double rx = w / 80.0, ry = h / 60.0, s = std::max(rx, ry);
    const int L = rx >= ry ? int(std::ceil(w / 80.0)) : int(std::ceil(h / 60.0));
    int left = 0, top = 0;
    if (ry > rx) left = (80 - Nearest(w / s)) / 2;
    else if (rx != ry) top = (60 - Nearest(h / s)) / 2;
    const int k = int(std::ceil(L / 8.0)), n = (L - 1) / k + 1;
    auto clampOrBlack = [&](int v, int size) { return v <= size - 1 ? v : v - (size - 1) <= n - 1 ? size - 1 : -1; };
    Dib out(80, 60);
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 80; ++i) {
            int sum[3] = {0, 0, 0};
            for (int c = 0; c < n; ++c)
                for (int a = 0; a < n; ++a) {
                    const int x = clampOrBlack(Nearest(i * s) + a * k, w);
                    const int y = clampOrBlack(Nearest(j * s) + c * k, h);
                    if (x < 0 || y < 0) continue;
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += at(x, y)[ch];
                }
            uint8_t px[3];
            for (int ch = 0; ch < 3; ++ch) px[ch] = uint8_t(sum[ch] / (n * n));
            if (adjust && (px[0] | px[1] | px[2]))
                FinishPixel(adjust->Level[px[2]], adjust->Level[px[1]], adjust->Level[px[0]],
                            adjust->Effect, px);
            if (i + left < 80 && j + top < 60) std::copy(px, px + 3, out.Row(j + top) + (i + left) * 3);
        }
    return out;
}

Dib RenderFitted(const Dib& photo, uint8_t rotation, const ChannelTable* adjust = nullptr)
{
    Dib thumb(80, 60);
    RenderFittedThumbnail(photo, rotation, adjust, thumb);
    return thumb;
}

TEST(FittedThumbnail, MatchesThePixelByPixelRendering)
{
    const ChannelTable adjust(MakeColourParams(40, 300, EffectNormal));
    // Wide, tall, small, exact 4:3 and odd sizes whose samples run past the
    // last pixel (clamped or black).
    const struct { int w, h; } sizes[] = {{640, 480}, {1000, 333}, {333, 1000}, {60, 45},
                                          {97, 61},   {1283, 959}, {81, 900}};
    for (const auto& size : sizes)
        for (uint8_t rotation : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(255)})
            for (const ChannelTable* table : {static_cast<const ChannelTable*>(nullptr), &adjust}) {
                const Dib photo = SyntheticPhoto(size.w, size.h, size.w);
                EXPECT_TRUE(RenderFitted(photo, rotation, table) == ReferenceFitted(photo, rotation, table))
                    << size.w << "x" << size.h << " rotation " << int(rotation) << " adjusted " << !!table;
            }
}

TEST(FittedThumbnail, RotatedLandscapeIsUprightWithSideBars)
{
    // 4:3 landscape, red in the top-left corner.
    Dib photo = Solid(640, 480, 0, 0, 200);
    photo.FillRect(0, 0, 64, 48, 255, 0, 0);
    const Dib thumb = RenderFitted(photo, 1);
    // Portrait 480x640 in 80x60: 45 columns wide, 17 black columns on the
    // left; the column after the photo still samples its last pixels.
    for (int x = 0; x < 17; ++x) EXPECT_TRUE(ColumnIsBlack(thumb, x)) << x;
    EXPECT_FALSE(ColumnIsBlack(thumb, 62));
    for (int x = 63; x < 80; ++x) EXPECT_TRUE(ColumnIsBlack(thumb, x)) << x;
    EXPECT_EQ(Rgb(thumb, 20, 30), 0x0000C8u);
    // Turned right: the top-left corner is now the top-right one.
    EXPECT_EQ(Rgb(thumb, 60, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(thumb, 18, 1), 0x0000C8u);
    EXPECT_EQ(Rgb(RenderFitted(photo, 255), 18, 58), 0xFF0000u);
    EXPECT_EQ(Rgb(RenderFitted(photo, 2), 79, 59), 0xFF0000u);
}

TEST(FittedThumbnail, SmallPhotoIsEnlargedToFill)
{
    const Dib photo = SyntheticPhoto(60, 45);
    const Dib thumb = RenderFitted(photo, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(Rgb(thumb, x, y), Rgb(photo, Nearest(x * 0.75), Nearest(y * 0.75))) << x << "," << y;
}

TEST(FittedThumbnail, AdjustmentKeepsBlackAndSpillsOver)
{
    Dib photo = Solid(80, 60, 100, 100, 100);
    photo.FillRect(0, 0, 40, 60, 0, 0, 0);
    photo.FillRect(70, 0, 10, 60, 250, 100, 100);
    const ChannelTable brighter(MakeColourParams(50, 256, EffectNormal));
    const Dib thumb = RenderFitted(photo, 0, &brighter);
    EXPECT_EQ(Rgb(thumb, 10, 10), 0u);
    EXPECT_EQ(Rgb(thumb, 50, 10), 0x969696u);
    // Red 300 is 45 over: taken from green and blue (150 - 45).
    EXPECT_EQ(Rgb(thumb, 75, 10), 0xFF6969u);
}

// A photo whose pixels tell their own position: red = x, green = y.
Dib PositionPhoto(int w, int h)
{
    Dib dib(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = dib.Row(y) + x * 3;
            p[2] = uint8_t(x);
            p[1] = uint8_t(y);
            p[0] = 1;
        }
    return dib;
}

Dib RenderZoomed(const Dib& photo, double ratio, int fx, int fy, uint8_t rotation = 0)
{
    Dib thumb(80, 60);
    ThumbZoom zoom;
    zoom.Ratio = ratio;
    zoom.FocusX = fx;
    zoom.FocusY = fy;
    RenderZoomedThumbnail(photo, rotation, zoom, nullptr, thumb);
    return thumb;
}

TEST(ZoomedThumbnail, CropsAroundTheFocusAtFullScale)
{
    const Dib photo = PositionPhoto(200, 150);
    // Ratio 2.5: the view showed 2.5 views' width of photo, so the 80-pixel
    // thumbnail shows the photo at its own scale (scale 200 / (2.5 x 80) = 1).
    const struct { int fx, fy, x, y; } cases[] = {
        {100, 80, 60, 50},   // window centred on the focus
        {-1, -1, 60, 45},    // no focus: the middle
        {195, 148, 120, 90}, // clamped at the far edges
        {10, 5, 0, 0},       // clamped at the near edges
    };
    for (const auto& c : cases) {
        const Dib thumb = RenderZoomed(photo, 2.5, c.fx, c.fy);
        EXPECT_EQ(Rgb(thumb, 0, 0), uint32_t(c.x << 16 | c.y << 8 | 1)) << c.fx << "," << c.fy;
        EXPECT_EQ(Rgb(thumb, 79, 59), uint32_t((c.x + 79) << 16 | (c.y + 59) << 8 | 1));
    }
}

TEST(ZoomedThumbnail, ReductionAveragesBlocks)
{
    const Dib photo = PositionPhoto(240, 180);
    // Ratio 1.5: 240 / 120 = scale 2; the zoomed photo is 120x90.
    const Dib thumb = RenderZoomed(photo, 1.5, -1, -1);
    // Window at (20, 15) of the zoomed photo: source block (40..41, 30..31).
    EXPECT_EQ(Rgb(thumb, 0, 0), uint32_t(40 << 16 | 30 << 8 | 1));
    EXPECT_EQ(Rgb(thumb, 10, 5), uint32_t(60 << 16 | 40 << 8 | 1));
}

TEST(ZoomedThumbnail, EnlargementDoublesWithDiagonalAverages)
{
    const Dib photo = PositionPhoto(40, 30);
    // Ratio 1: scale 0.5, one doubling gives exactly 80x60.
    const Dib thumb = RenderZoomed(photo, 1.0, -1, -1);
    // (2x, 2y) averages (x, y) with (x-1, y-1); (2x+1, 2y+1) with (x+1, y+1).
    EXPECT_EQ(Rgb(thumb, 20, 10), uint32_t(((10 + 9) / 2) << 16 | ((5 + 4) / 2) << 8 | 1));
    EXPECT_EQ(Rgb(thumb, 21, 11), uint32_t(((10 + 11) / 2) << 16 | ((5 + 6) / 2) << 8 | 1));
    EXPECT_EQ(Rgb(thumb, 0, 0), uint32_t(0 << 16 | 0 << 8 | 1));  // clamped at the edge
    // Ratio 2: scale 0.25, doubled twice to 160x120; the window starts at
    // (40, 30): the average of doubled pixels (20, 15) = avg((10,7), (9,8))
    // and (19, 14) = avg((9,7), (10,6)).
    EXPECT_EQ(Rgb(RenderZoomed(photo, 2.0, -1, -1), 0, 0), 0x090601u);
}

TEST(ZoomedThumbnail, SmallZoomedPhotoIsCentredOnBlack)
{
    const Dib photo = Solid(200, 150, 50, 60, 70);
    // Ratio 0.5: the zoomed photo is 40x30.
    const Dib thumb = RenderZoomed(photo, 0.5, -1, -1);
    EXPECT_TRUE(ColumnIsBlack(thumb, 19));
    EXPECT_EQ(Rgb(thumb, 20, 15), 0x323C46u);
    EXPECT_EQ(Rgb(thumb, 59, 44), 0x323C46u);
    EXPECT_EQ(Rgb(thumb, 60, 44), 0u);
    EXPECT_EQ(Rgb(thumb, 20, 14), 0u);
}

TEST(ZoomedThumbnail, PixelLimitFallsBackToTheWholeWidth)
{
    const Dib photo = PositionPhoto(160, 120);
    Dib thumb(80, 60);
    ThumbZoom zoom;
    zoom.Ratio = 1000.0;  // 50000 %: far beyond the pixel limit
    RenderZoomedThumbnail(photo, 0, zoom, nullptr, thumb);
    // Falls back to 160 / 80 = scale 2: the whole photo, averaged 2x2.
    EXPECT_EQ(Rgb(thumb, 10, 10), uint32_t(20 << 16 | 20 << 8 | 1));
    // Absurd ratios neither crash nor draw.
    for (double ratio : {1e-12, 1e300}) {
        Dib t(80, 60);
        zoom.Ratio = ratio;
        RenderZoomedThumbnail(photo, 0, zoom, nullptr, t);
    }
}

}  // namespace
