#include "thumbnails/ThumbnailRender.h"

#include "thumbnails/ThumbCachePaths.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ThumbCache::Height;
using ThumbCache::Width;

int nearest(double value) { return int(value + 0.5); }
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

bool quarterTurn(uint8_t rotation) { return rotation == 1 || rotation == 255; }

// Reads the decoded photo at positions of the rotated photo.
class RotatedPhoto {
public:
    RotatedPhoto(const Dib& photo, uint8_t rotation)
        : photo_(photo), rotation_(rotation), width_(RotatedWidth(photo, rotation)),
          height_(RotatedHeight(photo, rotation))
    {
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* At(int x, int y) const
    {
        switch (rotation_) {
        case 1: return pixel(y, width_ - 1 - x);
        case 2: return pixel(width_ - 1 - x, height_ - 1 - y);
        case 255: return pixel(height_ - 1 - y, x);
        default: return pixel(x, y);
        }
    }

private:
    const uint8_t* pixel(int x, int y) const { return photo_.Row(y) + x * 3; }
    const Dib& photo_;
    uint8_t rotation_;
    int width_, height_;
};

// Colour sums of a group of samples, black samples included in the count.
struct ColourSum {
    uint64_t Blue = 0, Green = 0, Red = 0;
    void Add(const uint8_t* bgr)
    {
        Blue += bgr[0];
        Green += bgr[1];
        Red += bgr[2];
    }
};

// Writes the average of `count` samples, adjusted unless it is pure black.
void writeAverage(const ColourSum& sum, uint64_t count, const ChannelTable* adjust, uint8_t* out)
{
    const int blue = int(sum.Blue / count), green = int(sum.Green / count), red = int(sum.Red / count);
    if (adjust && (blue | green | red) != 0) {
        FinishPixel(adjust->Level[red], adjust->Level[green], adjust->Level[blue], adjust->Effect,
                    out);
        return;
    }
    out[0] = uint8_t(blue);
    out[1] = uint8_t(green);
    out[2] = uint8_t(red);
}

// A sample coordinate a little past the last pixel (within `tolerance`)
// repeats the last pixel; one further out is black (-1).
int clampSample(int position, int size, int tolerance)
{
    if (position < size) return position;
    return position - (size - 1) <= tolerance ? size - 1 : -1;
}

// The samples of one thumbnail axis: `count` sample positions `step` apart
// from nearest(i * scale) per thumbnail position i, each turned into its
// byte offset in the decoded photo along that axis (-1 = black). `unit` is
// the bytes per position along the axis in the decoded photo (3 or the
// stride); `flipped` when the axis runs backwards there.
std::vector<ptrdiff_t> planSamples(int positions, double scale, int count, int step, int size,
                                   ptrdiff_t unit, bool flipped)
{
    std::vector<ptrdiff_t> samples(size_t(positions) * count);
    for (int i = 0; i < positions; ++i) {
        const int start = nearest(i * scale);
        for (int a = 0; a < count; ++a) {
            const int p = clampSample(start + a * step, size, count - 1);
            samples[size_t(i) * count + a] = p < 0 ? -1 : (flipped ? size - 1 - p : p) * unit;
        }
    }
    return samples;
}

// ---- Zoomed rendering ----

struct ZoomPlan {
    double Scale = 1.0;  // source pixels per zoomed pixel
    int Width = 0, Height = 0;
};

ZoomPlan planZoom(int w, int h, const ThumbZoom& zoom)
{
    ZoomPlan plan;
    plan.Scale = w / (zoom.Ratio * Width);
    const double percent = std::floor(100.0 / plan.Scale + 0.5);
    const double zoomedPixels = std::floor((w * percent / 100.0) * (h * percent / 100.0) + 0.5);
    if (!(zoomedPixels <= zoom.PixelLimit)) plan.Scale = w / double(Width);
    const double zoomedWidth = std::floor(w / plan.Scale + 0.5);
    const double zoomedHeight = std::floor(h / plan.Scale + 0.5);
    // A limit set far above the usual one must not overflow the sizes.
    if (zoomedWidth > Dib::MaxPixels || zoomedHeight > Dib::MaxPixels) return {};
    plan.Width = int(zoomedWidth);
    plan.Height = int(zoomedHeight);
    return plan;
}

// A reduced zoomed pixel: the average of the block of ceil(v) x ceil(v)
// source pixels starting at its position.
void reducedPixel(const RotatedPhoto& photo, const ZoomPlan& plan, int x, int y,
                  const ChannelTable* adjust, uint8_t* out)
{
    const int block = int(std::ceil(plan.Scale));
    const int x0 = nearest(x * plan.Scale), y0 = nearest(y * plan.Scale);
    ColourSum sum;
    for (int c = 0; c < block; ++c) {
        const int sy = clampSample(y0 + c, photo.Height(), block - 1);
        if (sy < 0) continue;
        for (int a = 0; a < block; ++a) {
            const int sx = clampSample(x0 + a, photo.Width(), block - 1);
            if (sx >= 0) sum.Add(photo.At(sx, sy));
        }
    }
    writeAverage(sum, uint64_t(block) * block, adjust, out);
}

// Pixel (x, y) of a picture doubled in size: the average of source pixel
// (x/2, y/2) and its diagonal neighbour towards that quarter.
template <class Source>
void doubledPixel(const Source& source, int width, int height, int x, int y,
                  const ChannelTable* adjust, uint8_t* out)
{
    const int sx = x / 2, sy = y / 2;
    const int nx = std::clamp(sx + (x % 2 ? 1 : -1), 0, width - 1);
    const int ny = std::clamp(sy + (y % 2 ? 1 : -1), 0, height - 1);
    uint8_t first[3], second[3];
    source(sx, sy, first);
    source(nx, ny, second);
    ColourSum sum;
    sum.Add(first);
    sum.Add(second);
    writeAverage(sum, 2, adjust, out);
}

// An enlarged zoomed pixel: the photo doubled (adjusted), doubled again for
// strong enlargements of photos that are not too big, then stretched to the
// zoomed size (nearest pixel).
void enlargedPixel(const RotatedPhoto& photo, const ZoomPlan& plan, int x, int y,
                   const ChannelTable* adjust, uint8_t* out)
{
    constexpr int64_t SecondDoublingLimit = 1'392'640;
    const int w = photo.Width(), h = photo.Height();
    const bool twice = plan.Scale < 0.5 && int64_t(w) * h <= SecondDoublingLimit;
    const int factor = twice ? 4 : 2;
    const int ex = int(int64_t(x) * (w * factor) / plan.Width);
    const int ey = int(int64_t(y) * (h * factor) / plan.Height);
    auto source = [&](int sx, int sy, uint8_t* bgr) {
        const uint8_t* p = photo.At(sx, sy);
        std::copy(p, p + 3, bgr);
    };
    auto doubled = [&](int dx, int dy, uint8_t* bgr) {
        doubledPixel(source, w, h, dx, dy, adjust, bgr);
    };
    if (twice)
        doubledPixel(doubled, w * 2, h * 2, ex, ey, nullptr, out);
    else
        doubled(ex, ey, out);
}

// Where the 80x60 window over the zoomed photo starts, on the stored focus.
void cropOrigin(const ZoomPlan& plan, const ThumbZoom& zoom, int& x, int& y)
{
    if (zoom.FocusX == -1) {
        x = plan.Width / 2 - Width / 2;
        y = plan.Height / 2 - Height / 2;
    } else {
        x = nearest(zoom.FocusX / plan.Scale) - Width / 2;
        y = nearest(zoom.FocusY / plan.Scale) - Height / 2;
    }
    x = std::max(std::min(x, plan.Width - Width), 0);
    y = std::max(std::min(y, plan.Height - Height), 0);
}

}  // namespace

int RotatedWidth(const Dib& photo, uint8_t rotation)
{
    return quarterTurn(rotation) ? photo.Height() : photo.Width();
}

int RotatedHeight(const Dib& photo, uint8_t rotation)
{
    return quarterTurn(rotation) ? photo.Width() : photo.Height();
}

void RenderFittedThumbnail(const Dib& photo, uint8_t rotation, const ChannelTable* adjust,
                           Dib& thumb)
{
    const int w = RotatedWidth(photo, rotation), h = RotatedHeight(photo, rotation);
    if (w <= 0 || h <= 0 || thumb.Width() < Width || thumb.Height() < Height) return;
    const double rx = double(w) / Width, ry = double(h) / Height;
    const double s = std::max(rx, ry);
    const int boxSide = rx >= ry ? ceilDiv(w, Width) : ceilDiv(h, Height);
    int left = 0, top = 0;
    if (ry > rx)
        left = (Width - nearest(w / s)) / 2;
    else if (rx != ry)
        top = (Height - nearest(h / s)) / 2;
    const int step = ceilDiv(boxSide, 8);
    const int count = (boxSide - 1) / step + 1;
    // Where a rotated position lies in the decoded photo: the thumbnail's x
    // runs along decoded rows (turned) or columns, reversed for some turns.
    const bool turned = quarterTurn(rotation);
    const ptrdiff_t pixel = 3, row = photo.Stride();
    const bool flipX = rotation == 2 || rotation == 1;
    const bool flipY = rotation == 2 || rotation == 255;
    const std::vector<ptrdiff_t> xs =
        planSamples(Width - left, s, count, step, w, turned ? row : pixel, flipX);
    const std::vector<ptrdiff_t> ys =
        planSamples(Height - top, s, count, step, h, turned ? pixel : row, flipY);
    const uint64_t samples = uint64_t(count) * count;
    const uint8_t* bits = photo.Bits();
    for (int j = 0; j + top < Height; ++j) {
        uint8_t* out = thumb.Row(j + top) + left * 3;
        const ptrdiff_t* yOffsets = &ys[size_t(j) * count];
        for (int i = 0; i + left < Width; ++i, out += 3) {
            const ptrdiff_t* xOffsets = &xs[size_t(i) * count];
            uint32_t blue = 0, green = 0, red = 0;  // at most 64 samples of 255
            for (int c = 0; c < count; ++c) {
                if (yOffsets[c] < 0) continue;
                const uint8_t* line = bits + yOffsets[c];
                for (int a = 0; a < count; ++a) {
                    if (xOffsets[a] < 0) continue;
                    const uint8_t* p = line + xOffsets[a];
                    blue += p[0];
                    green += p[1];
                    red += p[2];
                }
            }
            ColourSum sum;
            sum.Blue = blue;
            sum.Green = green;
            sum.Red = red;
            writeAverage(sum, samples, adjust, out);
        }
    }
}

void RenderZoomedThumbnail(const Dib& photo, uint8_t rotation, const ThumbZoom& zoom,
                           const ChannelTable* adjust, Dib& thumb)
{
    const RotatedPhoto source(photo, rotation);
    const int w = source.Width(), h = source.Height();
    if (w <= 0 || h <= 0 || !(zoom.Ratio > 0) || thumb.Width() < Width || thumb.Height() < Height)
        return;
    const ZoomPlan plan = planZoom(w, h, zoom);
    if (plan.Width <= 0 || plan.Height <= 0) return;
    int cropX = 0, cropY = 0;
    cropOrigin(plan, zoom, cropX, cropY);
    // A zoomed photo smaller than the thumbnail sits in its middle.
    const int left = plan.Width < Width ? Width / 2 - plan.Width / 2 : 0;
    const int top = plan.Height < Height ? Height / 2 - plan.Height / 2 : 0;
    const int columns = std::min(Width, plan.Width), rows = std::min(Height, plan.Height);
    // Only the pixels of the window are worked out.
    for (int j = 0; j < rows; ++j) {
        uint8_t* out = thumb.Row(top + j) + left * 3;
        for (int i = 0; i < columns; ++i, out += 3) {
            if (plan.Scale >= 1.0)
                reducedPixel(source, plan, cropX + i, cropY + j, adjust, out);
            else
                enlargedPixel(source, plan, cropX + i, cropY + j, adjust, out);
        }
    }
}
