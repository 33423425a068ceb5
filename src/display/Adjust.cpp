#include "display/Adjust.h"

#include "app/ViewerState.h"

#include <algorithm>
#include <cstring>
#include <vector>

ColourParams MakeColourParams(int brightness, int contrast, int effect)
{
    if (effect == EffectChrome) {
        brightness -= 12;
        contrast = std::min(contrast + 24, 1024);
    }
    contrast = std::max(contrast, 1);  // a zero slope would divide by zero
    ColourParams params;
    params.Brightness = brightness;
    params.Divisor = 256.0 / contrast;
    params.Offset = int((256 - contrast) / 2.0 + 0.5);  // int() truncates toward zero
    params.Effect = effect;
    return params;
}

namespace {

int contrastAndBrightness(int channel, const ColourParams& params)
{
    if (params.ContrastOn()) channel = int(channel / params.Divisor + 0.5) + params.Offset;
    return channel + params.Brightness;
}

}  // namespace

void AdjustColour(int& red, int& green, int& blue, const ColourParams& params)
{
    uint8_t out[3];
    FinishPixel(contrastAndBrightness(red, params), contrastAndBrightness(green, params),
                contrastAndBrightness(blue, params), params.Effect, out);
    blue = out[0];
    green = out[1];
    red = out[2];
}

ChannelTable::ChannelTable(const ColourParams& params) : Effect(params.Effect)
{
    for (int c = 0; c < 256; ++c) Level[c] = contrastAndBrightness(c, params);
}

void AdjustPixels(uint8_t* bgr, int count, const ChannelTable& table)
{
    for (int i = 0; i < count; ++i, bgr += 3) {
        if ((bgr[0] | bgr[1] | bgr[2]) == 0) continue;
        FinishPixel(table.Level[bgr[2]], table.Level[bgr[1]], table.Level[bgr[0]], table.Effect,
                    bgr);
    }
}

int EffectiveEffect(const ViewerState& state)
{
    return state.PhotoEffect != 0 ? state.PhotoEffect : state.GlobalEffect;
}

int EffectiveSharpness(const ViewerState& state)
{
    return state.PhotoSharpness != 0 ? state.PhotoSharpness : state.GlobalSharpness;
}

bool AdjustmentsOn(const ViewerState& state)
{
    return !(state.PhotoBrightness == 0 && state.PhotoContrast == 256);
}

int SharpnessDarkening(int level, int edgeContrast)
{
    const int D = edgeContrast;
    int d;
    switch (level) {
    case 4: d = 2 * D; break;
    case 6: d = D + D / 2; break;
    case 8: d = D; break;
    case 10: d = D - D / 3; break;
    case 16: d = D / 6; break;
    default: d = D / 3; break;
    }
    return d + 4;
}

namespace {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));

inline Bytes16 load16(const uint8_t* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Bytes16 max16(Bytes16 a, Bytes16 b) { return a > b ? a : b; }

// Per byte of a row: the largest rise of the same channel in any of the four
// neighbours (0 when none is brighter). A missing neighbour row is passed as
// the row itself, which never rises.
void largestRises(const uint8_t* up, const uint8_t* row, const uint8_t* down, int bytes,
                  uint8_t* rise)
{
    auto one = [&](int i) {
        uint8_t m = std::max({up[i], down[i], row[i]});
        if (i >= 3) m = std::max(m, row[i - 3]);
        if (i + 3 < bytes) m = std::max(m, row[i + 3]);
        rise[i] = uint8_t(m - row[i]);
    };
    int i = 0;
    for (; i < std::min(3, bytes); ++i) one(i);
    // The middle of the row has both side neighbours: 16 bytes at a time.
    for (; i + 16 + 3 <= bytes; i += 16) {
        const Bytes16 p = load16(row + i);
        const Bytes16 m = max16(max16(load16(up + i), load16(down + i)),
                                max16(load16(row + i - 3), load16(row + i + 3)));
        const Bytes16 r = max16(m, p) - p;
        std::memcpy(rise + i, &r, sizeof r);
    }
    for (; i < bytes; ++i) one(i);
}

// Darkens one pixel by d, lifting all channels together if one went
// negative: the same as taking min(d, darkest channel) from each, which has
// no branch.
inline void darken(uint8_t* bgr, uint8_t d)
{
    const uint8_t k = std::min({d, bgr[0], bgr[1], bgr[2]});
    bgr[0] = uint8_t(bgr[0] - k);
    bgr[1] = uint8_t(bgr[1] - k);
    bgr[2] = uint8_t(bgr[2] - k);
}

}  // namespace

void ApplySharpness(Dib& target, int left, int top, int width, int height, int level,
                    const std::function<void(int y)>& rowDone)
{
    if (level < 1) return;
    // Only the area inside the target can be sharpened.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, target.Width());
    const int y1 = std::min(top + height, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const int pixels = x1 - x0, bytes = pixels * 3;

    // A pixel with no brighter neighbour (D = 0) is left as it is.
    std::array<uint8_t, 256> darkening;
    darkening[0] = 0;
    for (int D = 1; D < 256; ++D) darkening[D] = uint8_t(std::min(SharpnessDarkening(level, D), 255));

    // Neighbours are read from the picture before sharpening: keep the
    // original of the row above and of the current row.
    std::vector<uint8_t> above(bytes), current(bytes), rise(bytes);
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = target.Row(y) + x0 * 3;
        std::copy(row, row + bytes, current.data());
        const uint8_t* down = y + 1 < y1 ? target.Row(y + 1) + x0 * 3 : nullptr;
        largestRises(y > y0 ? above.data() : current.data(), current.data(), down ? down : current.data(),
                     bytes, rise.data());
        for (int x = 0; x < pixels; ++x) {
            const uint8_t* r = rise.data() + x * 3;
            darken(row + x * 3, darkening[std::max({r[0], r[1], r[2]})]);
        }
        if (rowDone) rowDone(y);
        std::swap(above, current);
    }
}

QString EffectName(int effect)
{
    switch (effect) {
    case EffectChrome: return QStringLiteral("クローム");
    case EffectSepia: return QStringLiteral("セピア");
    case EffectMono: return QStringLiteral("白黒");
    default: return QStringLiteral("ノーマル");
    }
}

QString SharpnessName(int level)
{
    switch (level) {
    case 4: return QStringLiteral("かなり強め");
    case 6: return QStringLiteral("だいぶ強め");
    case 8: return QStringLiteral("強め");
    case 10: return QStringLiteral("やや強め");
    case 12: return QStringLiteral("普通");
    case 16: return QStringLiteral("弱め");
    default: return QStringLiteral("なし");
    }
}
