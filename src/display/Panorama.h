#pragma once
// The panorama layouts: two photos side by side (mode 1), the pair reversed
// (mode 2), or four in a 2x2 grid (mode 3). Which list entries go into which
// pane, where each pane lies in the view, and which pane a point is in.

#include <QRect>
#include <array>

namespace Panorama {

int PaneCount(int mode);  // 1, 2 or 4

// Pane n (1-based) within a view of the given size.
QRect PaneRect(int mode, int n, int viewWidth, int viewHeight);

// The entry of each pane 1..PaneCount (0: the pane stays black). Left to
// right the current photo comes first and the following ones after it;
// right to left it comes last and the preceding ones fill backwards.
std::array<int, 5> PaneEntries(int mode, int currentPhoto, int stripDirection, int photoCount);

// The pane a point of the view lies in (halves split at width div 2 and height div 2).
int PaneAt(int mode, int x, int y, int viewWidth, int viewHeight);

}  // namespace Panorama
