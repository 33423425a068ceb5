#include "display/Resample.h"

#include "platform/Bands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AxisSamples PlanAxis(int viewSize, int margin, double factor, int crop, int size, int box,
                     bool doubled, bool flipped)
{
    AxisSamples axis;
    axis.Count = std::max(viewSize - margin, 0);
    axis.Box = box;
    axis.Index.assign(size_t(axis.Count) * box, 0);
    axis.Inside.assign(axis.Count, 0);
    // In doubled sampling every coordinate lives on a grid twice as fine.
    const int scale = doubled ? 2 : 1;
    const double step = factor * scale;
    const int start = crop * scale, limit = size * scale;
    for (int x = 0; x < axis.Count; ++x) {
        const int p = RoundHalfUp(x * step) + start;
        if (p < 0 || p >= limit) continue;
        axis.Inside[x] = 1;
        int* index = &axis.Index[size_t(x) * box];
        for (int i = 0; i < box; ++i) {
            // Box samples past the last pixel repeat the last pixel.
            const int q = std::min(p + i, limit - 1) / scale;
            index[i] = flipped ? size - 1 - q : q;
        }
    }
    return axis;
}

namespace {

// Turns the channel sums of a box into the output pixel.
class PixelMaker {
public:
    PixelMaker(int count, const ChannelTable* adjust) : count_(count), adjust_(adjust)
    {
        // Averaging by table: division is far slower than a lookup here.
        const int64_t entries = int64_t(count) * 255 + 1;
        if (entries <= (1 << 22)) {
            average_.resize(entries);
            for (int64_t s = 0, q = 0, r = 0; s < entries; ++s) {
                average_[s] = uint8_t(q);
                if (++r == count) r = 0, ++q;
            }
        }
    }

    bool Adjusts() const { return adjust_ != nullptr; }

    void Make(uint32_t blue, uint32_t green, uint32_t red, uint8_t* out) const
    {
        if (adjust_ && (blue | green | red) == 0) return;  // pure black stays black
        const int b = average(blue), g = average(green), r = average(red);
        if (!adjust_) {
            out[0] = uint8_t(b);
            out[1] = uint8_t(g);
            out[2] = uint8_t(r);
            return;
        }
        FinishPixel(adjust_->Level[r], adjust_->Level[g], adjust_->Level[b], adjust_->Effect, out);
    }

private:
    int average(uint32_t sum) const { return average_.empty() ? int(sum / count_) : average_[sum]; }

    int count_;
    const ChannelTable* adjust_;
    std::vector<uint8_t> average_;
};

// Adds the listed source rows over a byte span (32-bit sums: huge boxes only).
void sumRows(const Dib& source, const int* rows, int count, int byteStart, int bytes,
             uint32_t* acc)
{
    std::fill(acc, acc + bytes, 0);
    for (int j = 0; j < count; ++j) {
        const uint8_t* row = source.Row(rows[j]) + byteStart;
        for (int i = 0; i < bytes; ++i) acc[i] += row[i];
    }
}

// The same with 16-bit sums, 16 bytes at a time: each chunk of the span is
// summed over all rows in registers and stored once.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words16 __attribute__((vector_size(32)));

void sumRows(const Dib& source, const int* rows, int count, int byteStart, int bytes,
             uint16_t* acc)
{
    constexpr int MaxRows = 257;
    const uint8_t* row[MaxRows];
    for (int j = 0; j < count; ++j) row[j] = source.Row(rows[j]) + byteStart;
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Words16 sum{};
        for (int j = 0; j < count; ++j) {
            Bytes16 v;
            std::memcpy(&v, row[j] + i, sizeof v);
            sum += __builtin_convertvector(v, Words16);
        }
        std::memcpy(acc + i, &sum, sizeof sum);
    }
    for (; i < bytes; ++i) {
        uint16_t sum = 0;
        for (int j = 0; j < count; ++j) sum += row[j][i];
        acc[i] = sum;
    }
}

// One output line: each position sums its column samples of `line`.
template <typename T, int FixedBox>
void gatherLine(const T* line, const AxisSamples& columns, const int* offsets, int box,
                const PixelMaker& maker, uint8_t* out, ptrdiff_t outStep)
{
    if (FixedBox > 0) box = FixedBox;
    for (int c = 0; c < columns.Count; ++c, out += outStep) {
        if (!columns.Inside[c]) continue;
        const int* offset = offsets + size_t(c) * box;
        uint32_t b = 0, g = 0, r = 0;
        for (int j = 0; j < box; ++j) {
            const T* p = line + offset[j];
            b += p[0];
            g += p[1];
            r += p[2];
        }
        maker.Make(b, g, r, out);
    }
}

template <typename T>
void gatherLineAnyBox(const T* line, const AxisSamples& columns, const int* offsets,
                      const PixelMaker& maker, uint8_t* out, ptrdiff_t outStep)
{
    switch (columns.Box) {
    case 1: return gatherLine<T, 1>(line, columns, offsets, 1, maker, out, outStep);
    case 2: return gatherLine<T, 2>(line, columns, offsets, 2, maker, out, outStep);
    case 3: return gatherLine<T, 3>(line, columns, offsets, 3, maker, out, outStep);
    case 4: return gatherLine<T, 4>(line, columns, offsets, 4, maker, out, outStep);
    case 8: return gatherLine<T, 8>(line, columns, offsets, 8, maker, out, outStep);
    default: return gatherLine<T, 0>(line, columns, offsets, columns.Box, maker, out, outStep);
    }
}

// Whether every column reads exactly the source pixel after the one before.
bool copiesInOrder(const AxisSamples& columns, const std::vector<int>& offsets)
{
    if (columns.Box != 1) return false;
    for (int c = 0; c < columns.Count; ++c)
        if (!columns.Inside[c] || offsets[size_t(c)] != 3 * c) return false;
    return true;
}

// Averages every (row box, column box) pair of the source and writes the
// result through `outOf(r, c)`: rows and columns are in source orientation.
template <typename Acc, typename OutPos>
void renderGrid(const Dib& source, const AxisSamples& rows, const AxisSamples& columns,
                const PixelMaker& maker, OutPos outOf, ptrdiff_t outStep)
{
    int lowest = source.Width(), highest = -1;
    for (int c = 0; c < columns.Count; ++c) {
        if (!columns.Inside[c]) continue;
        const int* index = &columns.Index[size_t(c) * columns.Box];
        const auto [lo, hi] = std::minmax_element(index, index + columns.Box);
        lowest = std::min(lowest, *lo);
        highest = std::max(highest, *hi);
    }
    if (highest < lowest) return;
    // Only the columns some output pixel reads are summed.
    const int byteStart = lowest * 3, bytes = (highest - lowest + 1) * 3;
    std::vector<int> offsets(columns.Index.size());
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = (columns.Index[i] - lowest) * 3;

    // One source pixel per output pixel, in order and unchanged (a whole
    // photo at 100 %): each line is a plain copy.
    const bool plainCopy = rows.Box == 1 && outStep == 3 && !maker.Adjusts() &&
                           copiesInOrder(columns, offsets);
    // Every output line (a view row, or a view column when turned) is made
    // from its own source rows alone, so bands of lines can be made at once.
    const int64_t work = int64_t(rows.Count) * rows.Box * columns.Count * columns.Box;
    RunInBands(rows.Count, work, [&](int first, int end) {
        std::vector<Acc> acc(rows.Box > 1 ? bytes : 0);
        for (int r = first; r < end; ++r) {
            if (!rows.Inside[r]) continue;
            const int* rowIndex = &rows.Index[size_t(r) * rows.Box];
            uint8_t* out = outOf(r);
            if (plainCopy) {
                std::memcpy(out, source.Row(rowIndex[0]) + byteStart, size_t(columns.Count) * 3);
            } else if (rows.Box == 1) {
                gatherLineAnyBox(source.Row(rowIndex[0]) + byteStart, columns, offsets.data(), maker,
                                 out, outStep);
            } else {
                sumRows(source, rowIndex, rows.Box, byteStart, bytes, acc.data());
                gatherLineAnyBox(acc.data(), columns, offsets.data(), maker, out, outStep);
            }
        }
    });
}

}  // namespace

void RenderFitted(const Dib& source, int rotation, const FitGeometry& fit, bool nearest,
                  const ChannelTable* adjust, Dib& frame)
{
    if (source.IsEmpty() || frame.IsEmpty()) return;
    const bool doubled = !nearest && fit.Doubled();
    // A box side above 4096 (a photo thousands of times the view) is cut
    // there: the 32-bit sums of box x box pixels stay exact and the sample
    // lists stay small.
    constexpr int MaxBox = 4096;
    const int box = std::min(nearest ? 1 : doubled ? int(std::ceil(fit.Factor * 2)) : fit.Box, MaxBox);
    const bool turned = rotation == 1 || rotation == 255;
    const bool flipX = rotation == 2 || rotation == 1;   // view x runs against the source
    const bool flipY = rotation == 2 || rotation == 255; // view y runs against the source
    const AxisSamples xs = PlanAxis(frame.Width(), fit.Left, fit.Factor, fit.CropX, fit.Width,
                                    box, doubled, flipX);
    const AxisSamples ys = PlanAxis(frame.Height(), fit.Top, fit.Factor, fit.CropY, fit.Height,
                                    box, doubled, flipY);
    const PixelMaker maker(box * box, adjust);
    const int left = fit.Left, top = fit.Top;
    // Unturned: source rows follow view y. Turned by 90 degrees: source rows
    // follow view x, so each source-row line fills one view column.
    const AxisSamples& rows = turned ? xs : ys;
    const AxisSamples& columns = turned ? ys : xs;
    auto outOf = [&](int r) {
        return turned ? frame.Row(top) + (r + left) * 3 : frame.Row(r + top) + left * 3;
    };
    const ptrdiff_t outStep = turned ? frame.Stride() : 3;
    if (rows.Box <= 257)  // 257 x 255 still fits 16 bits
        renderGrid<uint16_t>(source, rows, columns, maker, outOf, outStep);
    else
        renderGrid<uint32_t>(source, rows, columns, maker, outOf, outStep);
}
