/*
 * Brings a next picture onto a target bitmap in steps, calling stepDone after each step; a false
 * return stops the effect at once. Play chooses star sand, page turn or fade from the settings,
 * then copies next whole and shrinks the frame and snapshot work bitmaps to 1x1. Speed indices
 * 0..4 map through fixed tables to refresh counts, strip widths and fade frame counts. Pixels are
 * handled as 3 bytes each.
 */
#include "slideshow/Transitions.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Transitions {

namespace {

// Out-of-range speeds clamp to the table's ends.
int FromTable(const std::array<int, 5>& table, int index) { return table[size_t(std::clamp(index, 0, 4))]; }

void CopyAll(const Dib& from, Dib& to) { to.CopyRect(from, 0, 0, from.Width(), from.Height(), 0, 0); }

// Copies the band of columns or rows from `next` onto `target`.
void CopyBand(const Dib& next, Dib& target, PageFrom from, const Band& band)
{
    const bool columns = from == PageFrom::Left || from == PageFrom::Right;
    // A band is half-open: columns or rows first up to, but not including, last.
    if (columns) target.CopyRect(next, band.first, 0, band.last - band.first, next.Height(), band.first, 0);
    else target.CopyRect(next, 0, band.first, next.Width(), band.last - band.first, 0, band.first);
}

bool PlayPageTurn(const Settings& s, const Dib& next, Dib& target, const StepDone& stepDone)
{
    for (const Band& band : PageTurnBands(s.pageFrom, next.Width(), next.Height(), PageStripWidth(s.pageSpeed))) {
        CopyBand(next, target, s.pageFrom, band);
        if (!stepDone()) return false;
    }
    return true;
}

bool PlayStarSand(const Settings& s, const Dib& next, Dib& target, std::mt19937& random, const StepDone& stepDone)
{
    const int width = next.Width();
    const uint32_t n = uint32_t(width) * uint32_t(next.Height());
    // stepDone is called around building the order so that a stop during a large shuffle is
    // noticed.
    if (!stepDone()) return false;
    const std::vector<uint32_t> order = StarSandOrder(n, random);
    if (!stepDone()) return false;
    // This is the number of pixels per refresh. For 640x480 = 307200 pixels at speed 0 (10
    // refreshes), the batch is 30720. The floor of 1 keeps the modulo below from dividing by zero
    // on tiny pictures.
    const uint32_t batch = std::max<uint32_t>(n / uint32_t(StarSandRefreshes(s.starSandSpeed)), 1);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t pixel = order[i];
        const int x = int(pixel % uint32_t(width)), y = int(pixel / uint32_t(width));
        std::memcpy(target.Row(y) + 3 * x, next.Row(y) + 3 * x, 3);
        if ((i + 1) % batch == 0 && !stepDone()) return false;
    }
    return true;
}

bool PlayFade(const Settings& s, const Dib& next, Dib& target, Dib& frame, Dib& snapshot, const StepDone& stepDone)
{
    const int frames = FadeFrames(s.fadeSpeed);
    // For 8 frames the step is 32, so step times frames reaches 256, which makes every byte 0.
    const int step = 256 / frames;
    const FadeMode mode = s.fadeMode;
    // The current target is kept for fade-out and for the cross-fade's old picture.
    if (mode != FadeMode::InOnly) {
        snapshot.SetSize(target.Width(), target.Height());
        CopyAll(target, snapshot);
        if (!stepDone()) return false;
    }
    if (mode == FadeMode::OutThenIn || mode == FadeMode::OutOnly) {
        for (int j = 1; j <= frames; ++j) {
            FadeFrame(snapshot, step * j, nullptr, 0, frame);
            CopyAll(frame, target);
            if (!stepDone()) return false;
        }
    }
    if (mode == FadeMode::OutOnly) {
        CopyAll(next, target);
        return true;
    }
    // OutAndIn fades the old picture out while the new one fades in. The other modes fade the new
    // picture in from black.
    const Dib* old = mode == FadeMode::OutAndIn ? &snapshot : nullptr;
    for (int j = 0; j <= frames; ++j) {
        // The new picture's darkening falls from 256 at j=0 to 0 at j=frames, while the old one's
        // rises from step to 256+step. With 8 frames, j=0 gives new -256 and old -32.
        FadeFrame(next, step * (frames - j), old, step * (j + 1), frame);
        CopyAll(frame, target);
        if (!stepDone()) return false;
    }
    return true;
}

}  // namespace

int StarSandRefreshes(int speed) { return FromTable({10, 50, 100, 500, 1000}, speed); }
int PageStripWidth(int speed) { return FromTable({12, 6, 3, 2, 1}, speed); }
int FadeFrames(int speed) { return FromTable({8, 16, 32, 64, 128}, speed); }

std::vector<Band> PageTurnBands(PageFrom from, int width, int height, int stripWidth)
{
    const bool columns = from == PageFrom::Left || from == PageFrom::Right;
    // Left and Top run from index 0 upward; Right and Bottom run from the far end downward.
    const bool forward = from == PageFrom::Left || from == PageFrom::Top;
    const int length = columns ? width : height;
    const int c = std::max(stripWidth, 1);
    std::vector<Band> bands;
    if (length <= 0) return bands;
    // steps is the ceiling of length/c, and the loop yields steps+1 bands, the last one repeated.
    // For length 10 and c 3, forward gives [0,3) [3,6) [6,9) [9,10) [9,10) and backward gives
    // [7,10) [4,7) [1,4) [0,1) [0,1).
    const int steps = (length + c - 1) / c;
    for (int k = 0; k <= steps; ++k) {
        if (forward) {
            const int a = std::min(k * c, length - 1);
            bands.push_back({a, std::min(a + c, length)});
        } else {
            const int f = std::max(length - 1 - k * c, 0);
            bands.push_back({std::max(f - c, -1) + 1, f + 1});
        }
    }
    return bands;
}

std::vector<uint32_t> StarSandOrder(uint32_t n, std::mt19937& random)
{
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    // For n 0 the distribution range would be 0..n-1 with n-1 wrapped, so the empty order returns
    // first.
    if (n == 0) return order;
    std::uniform_int_distribution<uint32_t> any(0, n - 1);
    // Only swaps are made, so each index appears exactly once.
    for (uint32_t i = 0; i < n; ++i) std::swap(order[i], order[any(random)]);
    return order;
}

void FadeFrame(const Dib& picture, int amount, const Dib* fadingOut, int outAmount, Dib& frame)
{
    // The frame is resized only when the sizes differ, so fade frames reuse one allocation.
    if (frame.Width() != picture.Width() || frame.Height() != picture.Height())
        frame.SetSize(picture.Width(), picture.Height());
    // One table per amount: the darkened value of each byte.
    std::array<uint8_t, 256> in{}, out{};
    for (int v = 0; v < 256; ++v) {
        in[size_t(v)] = uint8_t(std::max(v - amount, 0));
        out[size_t(v)] = uint8_t(std::max(v - outAmount, 0));
    }
    const size_t rowBytes = size_t(picture.Width()) * 3;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* src = picture.Row(y);
        uint8_t* dst = frame.Row(y);
        if (!fadingOut) {
            for (size_t i = 0; i < rowBytes; ++i) dst[i] = in[src[i]];
            continue;
        }
        const uint8_t* old = fadingOut->Row(y);
        // The two darkened bytes are added and capped at 255.
        for (size_t i = 0; i < rowBytes; ++i) dst[i] = uint8_t(std::min(in[src[i]] + out[old[i]], 255));
    }
}

bool Play(const Settings& settings, const Dib& next, Dib& target, Dib& frame, Dib& snapshot,
          std::mt19937& random, const StepDone& stepDone)
{
    bool completed = true;
    switch (settings.effect) {
    case Effect::None: break;
    case Effect::StarSand: completed = PlayStarSand(settings, next, target, random, stepDone); break;
    case Effect::PageTurn: completed = PlayPageTurn(settings, next, target, stepDone); break;
    case Effect::Fade: completed = PlayFade(settings, next, target, frame, snapshot, stepDone); break;
    }
    // Finished or stopped, the new picture stands whole.
    CopyAll(next, target);
    // The work bitmaps are released between transitions; PlayFade and FadeFrame resize them again
    // when needed.
    frame.SetSize(1, 1);
    snapshot.SetSize(1, 1);
    return completed;
}

}  // namespace Transitions
