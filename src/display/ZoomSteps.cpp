/*
 * Maps zoom percents to scales and picks the next magnification for each kind of step. The preset
 * table pairs each shown percent with its exact scale, and the ladder is the path the plain steps
 * follow. Shift steps move one percent at a time, except between 400, 800 and 1600.
 */
#include "display/ZoomSteps.h"

#include <iterator>

namespace {

struct Preset {
    int percent;
    double scale;
};

// The percent is rounded for display while the scale stays exact: 13 % is a scale of 8 (12.5 %),
// and 57 % is 1.75 (about 57.1 %).
constexpr Preset Presets[] = {{13, 8},    {17, 6},     {20, 5},     {25, 4},     {33, 3},
                              {50, 2},    {57, 1.75},  {67, 1.5},   {80, 1.25},  {100, 1},
                              {200, 0.5}, {400, 0.25}, {800, 0.125}, {1600, 0.0625}};

// The ladder the plain steps climb (57 and 80 are reached only by other means).
constexpr int Ladder[] = {13, 17, 20, 25, 33, 50, 67, 100, 200, 400, 800, 1600};

}  // namespace

std::optional<double> PresetScale(int percent)
{
    for (const Preset& p : Presets)
        if (p.percent == percent) return p.scale;
    return std::nullopt;
}

double ScaleForPercent(int percent)
{
    if (const auto scale = PresetScale(percent)) return *scale;
    // A percent outside the table gives 100 / percent, so 40 gives 2.5; zero or a negative percent
    // falls back to 1.
    return percent > 0 ? 100.0 / percent : 1.0;
}

std::optional<int> ZoomUpPercent(int percent)
{
    if (percent >= MaxZoomPercent) return std::nullopt;
    // The first rung above, with the in-between ranges rounded as the ladder
    // was laid out: 16-18 -> 20, 19-23 -> 25, 24-30 -> 33, 31-45 -> 50, 46-62 -> 67.
    if (percent < 16) return 17;
    if (percent <= 18) return 20;
    if (percent <= 23) return 25;
    if (percent <= 30) return 33;
    if (percent <= 45) return 50;
    if (percent <= 62) return 67;
    if (percent <= 99) return 100;
    // From 100 up, the first higher rung is taken: 100 gives 200, 150 gives 200 and 1000 gives
    // 1600.
    for (int rung : Ladder)
        if (rung > percent) return rung;
    return std::nullopt;
}

std::optional<int> ZoomDownPercent(int percent)
{
    if (percent < 14) return std::nullopt;
    if (percent <= 18) return 13;
    if (percent <= 21) return 17;
    if (percent <= 27) return 20;
    if (percent <= 37) return 25;
    if (percent <= 52) return 33;
    if (percent <= 67) return 50;
    // 100 goes straight down to 67, skipping 80 and 57. Above 100 the nearest lower rung is taken:
    // 150 gives 100 and 1600 gives 800.
    if (percent <= 100) return 67;
    for (auto rung = std::rbegin(Ladder); rung != std::rend(Ladder); ++rung)
        if (*rung < percent) return *rung;
    return std::nullopt;
}

std::optional<int> FineZoomUpPercent(int percent)
{
    if (percent >= MaxZoomPercent) return std::nullopt;
    if (percent == 400) return 800;
    if (percent == 800) return 1600;
    // 13 gives 14, 401 gives 402 and 799 gives 800.
    return percent + 1;
}

std::optional<int> FineZoomDownPercent(int percent)
{
    if (percent == 1600) return 800;
    if (percent == 800) return 400;
    if (percent < 2) return std::nullopt;
    return percent - 1;
}

bool ExceedsPixelLimit(int imageWidth, int imageHeight, int percent, int64_t pixelLimit)
{
    // The area is worked out in double so that big photos at high percents cannot overflow int.
    // For example, 4000 x 3000 at 200 % is 8000 x 6000, which is 48,000,000 pixels.
    const double area = (double(imageWidth) * percent / 100.0) * (double(imageHeight) * percent / 100.0);
    return int64_t(area + 0.5) > pixelLimit;
}
