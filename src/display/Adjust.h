#pragma once
// Brightness, contrast, colour effects and sharpening of the rendered picture.
// All arithmetic is integer except the contrast divisor, which is real by
// definition; the per-channel part is tabulated once per render.

#include "platform/Dib.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>

struct ViewerState;

enum ColourEffect { EffectNormal = 0, EffectChrome = 1, EffectSepia = 2, EffectMono = 3 };

// Brightness B, contrast divisor u = 256 / C, offset v and effect e of one render.
struct ColourParams {
    int Brightness = 0;
    double Divisor = 1.0;
    int Offset = 0;
    int Effect = EffectNormal;
    bool ContrastOn() const { return Divisor != 1.0; }
};

// Chrome acts through brightness -12 and contrast +24 (at most 1024).
ColourParams MakeColourParams(int brightness, int contrast, int effect);

// Contrast, brightness, overflow, clamp and effect on one pixel. Callers keep
// pure black away from it.
void AdjustColour(int& red, int& green, int& blue, const ColourParams& params);

// The per-channel part of AdjustColour (contrast then brightness) as a table.
struct ChannelTable {
    explicit ChannelTable(const ColourParams& params);
    std::array<int, 256> Level;
    int Effect;
};

// AdjustColour over `count` B,G,R pixels in place; pure black stays black.
void AdjustPixels(uint8_t* bgr, int count, const ChannelTable& table);

// Effective settings of the displayed photo.
int EffectiveEffect(const ViewerState& state);
int EffectiveSharpness(const ViewerState& state);
// Adjustments-on flag: brightness or contrast differ from neutral.
bool AdjustmentsOn(const ViewerState& state);

// Darkens the darker side of every edge of the width x height area at (left,
// top) of `target`, in place. Levels below 1 do nothing. Rows are finished
// from the top down; rowDone(y), when given, is told as each row y is final
// (another thread may then read it while the rest are sharpened).
void ApplySharpness(Dib& target, int left, int top, int width, int height, int level,
                    const std::function<void(int y)>& rowDone = {});

// Darkening d for an edge of contrast D at the given level.
int SharpnessDarkening(int level, int edgeContrast);

// The texts of the settings.
QString EffectName(int effect);
QString SharpnessName(int level);

// Moves the excess of one channel over 255 onto the other two, so the hue
// keeps its channel differences instead of washing out.
inline void SpillOver(int& over, int& a, int& b)
{
    if (over > 255) {
        const int excess = over - 255;
        a = std::min(a - excess, 255);
        b = std::min(b - excess, 255);
        over = 255;
    }
}

// The overflow, clamp and effect steps on channels already through the
// table; inline because the renderers call it for every pixel.
inline void FinishPixel(int red, int green, int blue, int effect, uint8_t* bgrOut)
{
    SpillOver(red, green, blue);
    SpillOver(green, red, blue);
    SpillOver(blue, red, green);
    red = std::max(red, 0);
    green = std::max(green, 0);
    blue = std::max(blue, 0);
    if (effect == EffectSepia) {
        const int grey = (red + green + blue) / 3;
        red = grey;
        green = grey - grey / 4;
        blue = grey / 2;
    } else if (effect == EffectMono) {
        red = green = blue = (red + green + blue) / 3;
    }
    bgrOut[0] = uint8_t(blue);
    bgrOut[1] = uint8_t(green);
    bgrOut[2] = uint8_t(red);
}

