/*
 * Picks the favourites grid's columns and rows from the window-size mode or the view size, and
 * works out which entry the grid shows first when paging forward, paging back or revealing a newly
 * added entry; entries are counted from 1.
 */
#include "favorites/FavoriteGrid.h"

#include <algorithm>

namespace FavoriteGrid {

Size SizeFor(int mode, int viewWidth, int viewHeight)
{
    switch (mode) {
    case 1: case 5: return {6, 6};
    case 2: case 6: return {6, 8};
    case 3: case 7: case 8: case 9: return {8, 10};
    default: break;
    }
    if (viewWidth <= 480 && viewHeight <= 360) return {6, 6};
    const int columns = viewWidth > 640 || viewHeight > 480 ? 8 : 6;
    return {columns, columns + 2};
}

// Example: with 100 entries loaded and 35 cells the result is 67, so entries 67 to 101 are in view
// and entry 100 sits in cell 34.
int LastTop(int loaded, int cells) { return loaded - cells + 2; }

int Forward(int top, int k, int loaded, int cells)
{
    if (loaded < 2 || top >= LastTop(loaded, cells)) return top;
    return std::min(top + k, LastTop(loaded, cells));
}

int Back(int top, int k) { return top > 1 ? std::max(top - k, 1) : top; }

int TopShowing(int index, int cells) { return index > cells ? index - cells + 1 : 1; }

}  // namespace FavoriteGrid
