#pragma once
// The favourites window's grid: its size for each window size, and where
// paging takes its first shown entry. Entries and cells are 1-based; the
// last cell of the last row holds the grid's buttons.

namespace FavoriteGrid {

inline constexpr int CellStepX = 85, CellStepY = 65;
inline constexpr int MaxCells = 79;

struct Size {
    int Columns = 6, Rows = 6;
    int Cells() const { return Columns * Rows - 1; }
};
// From WindowSizeMode and the view size, as the window and the add dialog
// (rows only) use it.
Size SizeFor(int windowSizeMode, int viewWidth, int viewHeight);

// The largest first entry when paging forward: the last entry then stands
// in the second-to-last cell.
int LastTop(int loaded, int cells);
// One forward step of k from top; top itself when it cannot move.
int Forward(int top, int k, int loaded, int cells);
int Back(int top, int k);
// Where the window starts to show entry `index` (1-based) selected after
// an add: in the last cell when it lies beyond the first page.
int TopShowing(int index, int cells);

}  // namespace FavoriteGrid
