#pragma once
// The magnification steps of zoom mode: the preset ladder, the fine steps
// with Shift, the exact scales of the presets and the pixel limit.

#include <cstdint>
#include <optional>

inline constexpr int MaxZoomPercent = 1600;
inline constexpr int MinZoomPercent = 13;

// The exact scale (source pixels per zoomed pixel) of a preset percent.
std::optional<double> PresetScale(int percent);
// The preset's scale, or 100 / percent for any other percent.
double ScaleForPercent(int percent);

// The next preset above or below; nothing at 1600 % (up) or below 14 % (down).
std::optional<int> ZoomUpPercent(int percent);
std::optional<int> ZoomDownPercent(int percent);
// Shift steps: 400 <-> 800 <-> 1600, else one percent; nothing past the ends.
std::optional<int> FineZoomUpPercent(int percent);
std::optional<int> FineZoomDownPercent(int percent);

// True when the photo at the percent, (w * p / 100) x (h * p / 100) rounded,
// has more pixels than the limit.
bool ExceedsPixelLimit(int imageWidth, int imageHeight, int percent, int64_t pixelLimit);
