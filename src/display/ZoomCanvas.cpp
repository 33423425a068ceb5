#include "display/ZoomCanvas.h"

#include "display/Fit.h"
#include "display/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int CanvasReduction(int imageWidth, int imageHeight, int percent)
{
    const bool large = int64_t(imageWidth) * imageHeight > LargePhotoPixels;
    if (large) return percent >= 400 ? percent / 200 : 1;
    return percent >= 800 ? percent / 400 : 1;
}

SmoothDoubler::SmoothDoubler(const Dib& source, int rotation, const ChannelTable* adjust)
    : source_(source), rotation_(rotation), adjust_(adjust)
{
    const bool turned = rotation == 1 || rotation == 255;
    width_ = turned ? source.Height() : source.Width();
    height_ = turned ? source.Width() : source.Height();
    toLeft_.resize(size_t(width_) * 3);
    toRight_.resize(size_t(width_) * 3);
}

const uint8_t* SmoothDoubler::rotatedRow(int y)
{
    if (rotation_ == 0) return source_.Row(y);
    std::vector<uint8_t>& slot = slots_[y % 3];
    if (slotRow_[y % 3] == y) return slot.data();
    slot.resize(size_t(width_) * 3);
    uint8_t* out = slot.data();
    if (rotation_ == 2) {
        const uint8_t* row = source_.Row(height_ - 1 - y);
        for (int x = 0; x < width_; ++x) std::memcpy(out + x * 3, row + (width_ - 1 - x) * 3, 3);
    } else {
        // A turned photo: the rotated row is a source column.
        const int column = rotation_ == 1 ? y : height_ - 1 - y;
        for (int x = 0; x < width_; ++x) {
            const int sourceRow = rotation_ == 1 ? width_ - 1 - x : x;
            std::memcpy(out + x * 3, source_.Row(sourceRow) + column * 3, 3);
        }
    }
    slotRow_[y % 3] = y;
    return out;
}

namespace {

// Floor average of two bytes without widening: vectorises to byte lanes.
inline uint8_t average(uint8_t a, uint8_t b) { return uint8_t((a & b) + ((a ^ b) >> 1)); }

}  // namespace

void SmoothDoubler::Row(int r, uint8_t* out)
{
    const int y = r / 2;
    const int neighbourY = std::clamp(r % 2 ? y + 1 : y - 1, 0, height_ - 1);
    const uint8_t* cur = rotatedRow(y);
    const uint8_t* nb = rotatedRow(neighbourY);
    const int bytes = width_ * 3;
    if (bytes == 0) return;

    if (adjust_) {
        // Each output pixel goes through the colour table unless both pixels are black.
        for (int x = 0; x < width_; ++x) {
            const uint8_t* c = cur + x * 3;
            for (int j = 0; j < 2; ++j) {
                const uint8_t* n = nb + std::clamp(j ? x + 1 : x - 1, 0, width_ - 1) * 3;
                uint8_t* o = out + (2 * x + j) * 3;
                if ((c[0] | c[1] | c[2] | n[0] | n[1] | n[2]) == 0) {
                    o[0] = o[1] = o[2] = 0;
                    continue;
                }
                FinishPixel(adjust_->Level[average(c[2], n[2])], adjust_->Level[average(c[1], n[1])],
                            adjust_->Level[average(c[0], n[0])], adjust_->Effect, o);
            }
        }
        return;
    }

    // Left and right halves of each doubled pixel as two byte streams, then interleaved.
    uint8_t* left = toLeft_.data();
    uint8_t* right = toRight_.data();
    for (int i = 0; i < 3; ++i) left[i] = average(cur[i], nb[i]);
    for (int i = 3; i < bytes; ++i) left[i] = average(cur[i], nb[i - 3]);
    for (int i = 0; i < bytes - 3; ++i) right[i] = average(cur[i], nb[i + 3]);
    for (int i = bytes - 3; i < bytes; ++i) right[i] = average(cur[i], nb[i]);
    for (int x = 0; x < width_; ++x) {
        std::memcpy(out + x * 6, left + x * 3, 3);
        std::memcpy(out + x * 6 + 3, right + x * 3, 3);
    }
}

namespace {

// Fills the canvas from the doubler, stretching (nearest pixel) when the
// canvas has another size than the doubled picture.
void emitDoubled(SmoothDoubler& doubler, Dib& canvas)
{
    const int dw = doubler.Width(), dh = doubler.Height();
    const int cw = canvas.Width(), ch = canvas.Height();
    if (cw == dw && ch == dh) {
        for (int r = 0; r < ch; ++r) doubler.Row(r, canvas.Row(r));
        return;
    }
    std::vector<int> columns(cw);
    for (int x = 0; x < cw; ++x) columns[x] = int(int64_t(x) * dw / cw) * 3;
    std::vector<uint8_t> row(size_t(dw) * 3);
    int made = -1;
    for (int y = 0; y < ch; ++y) {
        const int r = int(int64_t(y) * dh / ch);
        if (r != made) {
            doubler.Row(r, row.data());
            made = r;
        }
        uint8_t* out = canvas.Row(y);
        for (int x = 0; x < cw; ++x) std::memcpy(out + x * 3, row.data() + columns[x], 3);
    }
}

FitGeometry wholePhoto(const Dib& source, int rotation, double factor)
{
    const bool turned = rotation == 1 || rotation == 255;
    FitGeometry fit;
    fit.Width = turned ? source.Height() : source.Width();
    fit.Height = turned ? source.Width() : source.Height();
    fit.Factor = factor;
    fit.Percent = RoundHalfUp(100.0 / factor);
    fit.Box = std::max(1, int(std::ceil(factor)));
    return fit;
}

// Fast mode: each canvas pixel takes the nearest photo pixel (factor photo
// pixels per canvas pixel), the last row and column standing in for the
// half pixel past them.
void nearestCanvas(const Dib& source, int rotation, double factor, const ChannelTable* adjust,
                   Dib& canvas)
{
    const bool turned = rotation == 1 || rotation == 255;
    const int w = turned ? source.Height() : source.Width();
    const int h = turned ? source.Width() : source.Height();
    auto nearest = [factor](int i, int size) { return std::min(RoundHalfUp(i * factor), size - 1); };
    // Per canvas column and row: which source row and which source column
    // they select (for a turned photo the column picks the row).
    std::vector<int> byColumn(canvas.Width()), byRow(canvas.Height());
    for (int x = 0; x < canvas.Width(); ++x) {
        const int px = nearest(x, w);
        byColumn[x] = rotation == 0 ? px : rotation == 2 ? w - 1 - px : rotation == 1 ? w - 1 - px : px;
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        const int py = nearest(y, h);
        byRow[y] = rotation == 0 ? py : rotation == 2 ? h - 1 - py : rotation == 1 ? py : h - 1 - py;
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        uint8_t* out = canvas.Row(y);
        if (!turned) {
            const uint8_t* row = source.Row(byRow[y]);
            for (int x = 0; x < canvas.Width(); ++x) std::memcpy(out + x * 3, row + byColumn[x] * 3, 3);
        } else {
            const int column = byRow[y] * 3;
            for (int x = 0; x < canvas.Width(); ++x)
                std::memcpy(out + x * 3, source.Row(byColumn[x]) + column, 3);
        }
        if (adjust) AdjustPixels(out, canvas.Width(), *adjust);
    }
}

}  // namespace

void BuildZoomCanvas(const Dib& source, int rotation, const ZoomCanvasSpec& spec, Dib& canvas,
                     Dib& work)
{
    const int reduction = std::max(spec.Reduction, 1);
    canvas.SetSize(std::max(spec.ZoomWidth / reduction, 0), std::max(spec.ZoomHeight / reduction, 0));
    if (source.IsEmpty() || canvas.IsEmpty() || spec.Scale <= 0) return;
    const double s = spec.Scale;

    if (spec.Fast) {
        nearestCanvas(source, rotation, s * reduction, spec.Adjust, canvas);
        return;
    }
    if (s >= 1.0) {
        // Reduction (or 100 %): the averaging box of the fitted view over the whole photo.
        RenderFitted(source, rotation, wholePhoto(source, rotation, s), false, spec.Adjust, canvas);
        return;
    }
    SmoothDoubler once(source, rotation, spec.Adjust);
    const bool small = int64_t(source.Width()) * source.Height() <= LargePhotoPixels;
    if (s < 0.5 && small) {
        // Small photos are doubled twice (4x), the second time without colour step.
        work.SetSize(once.Width(), once.Height());
        emitDoubled(once, work);
        SmoothDoubler twice(work, 0, nullptr);
        emitDoubled(twice, canvas);
        work.SetSize(1, 1);
        return;
    }
    emitDoubled(once, canvas);
}

void CopyZoomWindow(const Dib& canvas, int reduction, int canvasX, int canvasY, int left, int top,
                    int width, int height, const CopyClip& clip, Dib& target)
{
    const int e = std::max(reduction, 1);
    // The target columns and rows that are inside the clip, the target and the canvas.
    const int x0 = std::max({left, clip.Left, 0});
    const int x1 = std::min({left + width, clip.Left + clip.Width, target.Width(),
                             left + (canvas.Width() - canvasX) * e});
    const int y0 = std::max({top, clip.Top, 0});
    const int y1 = std::min({top + height, clip.Top + clip.Height, target.Height(),
                             top + (canvas.Height() - canvasY) * e});
    // Canvas positions before the canvas start (negative scroll) are skipped too.
    const int xStart = std::max(x0, left - canvasX * e);
    const int yStart = std::max(y0, top - canvasY * e);
    if (xStart >= x1 || yStart >= y1) return;
    const int span = x1 - xStart;

    std::vector<int> columns;
    if (e > 1) {
        columns.resize(span);
        for (int x = 0; x < span; ++x) columns[x] = (canvasX + (xStart + x - left) / e) * 3;
    }
    int lastCanvasRow = -1;
    const uint8_t* lastOut = nullptr;
    for (int y = yStart; y < y1; ++y) {
        const int cy = canvasY + (y - top) / e;
        uint8_t* out = target.Row(y) + xStart * 3;
        if (cy == lastCanvasRow) {
            std::memcpy(out, lastOut, size_t(span) * 3);  // the same canvas row repeated
        } else if (e == 1) {
            std::memcpy(out, canvas.Row(cy) + (canvasX + xStart - left) * 3, size_t(span) * 3);
        } else {
            const uint8_t* in = canvas.Row(cy);
            for (int x = 0; x < span; ++x) std::memcpy(out + x * 3, in + columns[x], 3);
        }
        lastCanvasRow = cy;
        lastOut = out;
    }
}
