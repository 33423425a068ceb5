#pragma once
// The slideshow's three ways of bringing the next picture onto the view:
// star sand (pixel by pixel in random order), page turn (strip by strip
// from one edge) and fade (out, in, or both at once). Each effect draws
// into the target step by step and calls back after every step, where the
// window repaints, processes input and may ask to stop.

#include "platform/Dib.h"

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace Transitions {

enum class Effect { None = 0, StarSand = 1, PageTurn = 2, Fade = 3 };
enum class PageFrom { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class FadeMode { OutAndIn = 0, OutThenIn = 1, InOnly = 2, OutOnly = 3 };

struct Settings {
    Effect effect = Effect::PageTurn;
    int starSandSpeed = 2;  // index 0..4
    PageFrom pageFrom = PageFrom::Left;
    int pageSpeed = 3;      // index 0..4
    FadeMode fadeMode = FadeMode::OutAndIn;
    int fadeSpeed = 2;      // index 0..4
};

// Called after every drawing step; false asks the effect to stop.
using StepDone = std::function<bool()>;

// The tables of the speeds (index outside 0..4: the nearest end).
int StarSandRefreshes(int speed);  // 10, 50, 100, 500, 1000
int PageStripWidth(int speed);     // 12, 6, 3, 2, 1 pixels
int FadeFrames(int speed);         // 8, 16, 32, 64, 128

// The strips a page turn copies, in order: k = 0..K with K = ceil(L / C),
// the last one repeating the far edge. A strip is the half-open range
// [first, last) of columns (from the left or right) or rows.
struct Band {
    int first, last;
};
std::vector<Band> PageTurnBands(PageFrom from, int width, int height, int stripWidth);

// The star-sand order: pixel indexes 0..n-1; for each i in turn it is
// swapped with an index drawn from the whole table.
std::vector<uint32_t> StarSandOrder(uint32_t n, std::mt19937& random);

// One fade frame: the picture darkened by `amount` (each channel minus
// amount, not below 0); with `fadingOut`, that picture darkened by
// `outAmount` is added, each sum limited to 255.
void FadeFrame(const Dib& picture, int amount, const Dib* fadingOut, int outAmount, Dib& frame);

// Draws `next` onto `target` (both of one size) with the effect. `frame`
// and `snapshot` are the caller's work bitmaps (sized here, shrunk to 1x1
// afterwards). Returns true when the effect ran to its end, false when a
// step asked to stop; either way `target` then holds the whole new picture.
bool Play(const Settings& settings, const Dib& next, Dib& target, Dib& frame, Dib& snapshot,
          std::mt19937& random, const StepDone& stepDone);

}  // namespace Transitions
