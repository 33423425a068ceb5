#pragma once
// What the strip and the wide thumbnail window draw alike: a cell's
// thumbnail, the hover name label and the extension tag over a cell.

#include <QString>

class DibView;
class Dib;
class ThumbnailFeed;
struct ViewerState;

namespace CellPainting {

// Shows entry p's thumbnail in the cell, making it first when needed (or,
// through the feed, asking for it: the cell stays grey until ShowMade);
// false when the cell has no photo (it stays as it is).
bool ShowEntry(ViewerState& state, int p, DibView* cell, ThumbnailFeed* feed = nullptr);
// A thumbnail made in the background is in entry p: shown in the cell, with
// the extension tag drawn again over it when the cell is hovered (`kept`
// then takes the new band).
void ShowMade(const ViewerState& state, int p, DibView* cell, bool hovered, Dib& kept);
// The name label of an entry: black frame, pale yellow inside. Returns its
// width; the caller places it.
int DrawNameLabel(DibView* label, const QString& entryName);
// The same drawing for any text at a given outer size (the favourites
// window's label is a row lower and sized by its own rule).
void PaintNameLabel(DibView* label, const QString& text, int width, int height);
// The extension tag over the cell's bottom band; the band is kept in
// `kept` to be put back by RestoreBand.
void DrawExtensionTag(DibView* cell, Dib& kept, const QString& entryName);
// The same for a tag worked out by the caller.
void DrawTag(DibView* cell, Dib& kept, const QString& tag);
void RestoreBand(DibView* cell, const Dib& kept);

}  // namespace CellPainting
