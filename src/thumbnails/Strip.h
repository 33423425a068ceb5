#pragma once
// The thumbnail strip's arithmetic: which list entry each cell shows, where
// the selection frame stands, and how the next/previous commands and the
// scroll buttons move CurrentPhoto.

#include <QString>

struct ViewerState;

namespace Strip {

inline constexpr int CellCount = 8;
inline constexpr int CellWidth = 80;
inline constexpr int CellHeight = 60;
inline constexpr int CellLeft = 25;   // cell 1
inline constexpr int CellPitch = 85;
inline constexpr int CellTop = 5;

// The entry cell c shows: the current photo sits in cell 4 (left to right)
// or cell 5 (right to left).
int CellEntry(int currentPhoto, int cell, int stripDirection);
int CellLeftOf(int cell);
// Left of the selection frame behind the current cell.
int SelectionLeft(int stripDirection);

// The name label of a hovered cell: the name without its extension (for a
// companion file, its photo's name), and the extension tag ("jpg-002.kvo" for
// a companion), cut to 12 characters.
QString HoverName(const QString& entryName);
QString ExtensionTag(const QString& entryName);
// Width of the name label for a text of the given pixel width.
int NameLabelWidth(int textWidth);
// Left of the name label of a cell on the main strip.
int NameLabelLeft(int cell, int labelWidth);

// What a next/previous command does to CurrentPhoto. Stepping means the
// strip moves and must be drawn in `drawDirection`; open tells whether a
// photo is opened afterwards.
struct Step {
    bool moved = false;
    int drawDirection = 1;
    bool open = false;
};
Step NextPhotoStep(ViewerState& state, bool shift);
Step PreviousPhotoStep(ViewerState& state, bool shift);

// One step of the scroll buttons. False when CurrentPhoto cannot move (the
// repeat ends). wideVisible: the wide thumbnail window is open.
bool ScrollForward(ViewerState& state, int step, bool wideVisible);
bool ScrollBack(ViewerState& state, int step);

// Stores CurrentPhoto as the selected photo folder's position.
void StorePosition(ViewerState& state);

}  // namespace Strip
