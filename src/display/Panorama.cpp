/*
 * Maps a panorama mode to its pane count, pane rectangles, pane contents and the pane under a
 * point; PaneRect and PaneAt split at the same half width and height.
 */
#include "display/Panorama.h"

namespace Panorama {

int PaneCount(int mode) { return mode == 0 ? 1 : mode == 3 ? 4 : 2; }

QRect PaneRect(int mode, int n, int viewWidth, int viewHeight)
{
    if (mode == 0) return {0, 0, viewWidth, viewHeight};
    const int width = viewWidth / 2;
    const int height = mode == 3 ? viewHeight / 2 : viewHeight;
    int left = width * ((n - 1) % 2);
    if (mode == 2) left = left == 0 ? width : 0;  // pane 1 on the right
    return {left, height * ((n - 1) / 2), width, height};
}

std::array<int, 5> PaneEntries(int mode, int currentPhoto, int stripDirection, int photoCount)
{
    std::array<int, 5> entries{};
    const int panes = PaneCount(mode);
    for (int n = 1; n <= panes; ++n) {
        // Right to left, e.g. current 5 in mode 1: pane 1 gets 4, pane 2 gets 5; out-of-range
        // entries become 0 and index 0 stays unused.
        const int entry = stripDirection == -1 ? currentPhoto - (panes - n) : currentPhoto + (n - 1);
        entries[size_t(n)] = entry >= 1 && entry <= photoCount ? entry : 0;
    }
    return entries;
}

int PaneAt(int mode, int x, int y, int viewWidth, int viewHeight)
{
    const bool left = x < viewWidth / 2;
    const bool top = y < viewHeight / 2;
    switch (mode) {
    case 1: return left ? 1 : 2;
    case 2: return left ? 2 : 1;
    // Top row 1 and 2 left to right, bottom row 3 and 4, as PaneRect lays them out.
    case 3: return (top ? 1 : 3) + (left ? 0 : 1);
    default: return 1;
    }
}

}  // namespace Panorama
