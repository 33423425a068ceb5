/*
 * Turns the sort and direction menu commands into new SortOrder and StripDirection values,
 * rebuilds the photo list after each change, and derives the menu checks and label position from
 * the state. While CommandsEnabled is false every command returns empty Effects and changes
 * nothing.
 */
#include "folders/SortCommands.h"

#include "folders/PhotoList.h"

SortMenuView SortMenuViewFor(const ViewerState& s, int folderLblPnlWidth)
{
    SortMenuView view;
    // Any SortOrder other than 2 or 3 shows as name order, the same fallback PhotoDisplayOrder
    // uses.
    view.checkedOrder = s.SortOrder == 2   ? SortMenuItem::TimeMenu
                        : s.SortOrder == 3 ? SortMenuItem::ExifMenu
                                           : SortMenuItem::FNameMenu;
    const bool fromLeft = s.StripDirection == 1;
    view.checkedDirection = fromLeft ? DirectionMenuItem::NarabiLeftMenu : DirectionMenuItem::NarabiRightMenu;
    // The full-width letters differ in width; the offsets keep them aligned.
    view.narabikaeText = fromLeft ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ");
    // With a panel width of 100 the label stands at 87 for "Ｌ" and 86 for "Ｒ".
    view.narabikaeLeft = folderLblPnlWidth - (fromLeft ? 13 : 14);
    return view;
}

namespace {

// The common tail of every sort command: rebuild, remember the position of
// a photo folder, and ask for the refresh.
Effects rebuildAfterChange(ViewerState& s)
{
    BuildPhotoList(s);
    // BuildPhotoList has just set CurrentPhoto to 1 or PhotoCount by direction, so a sort change
    // stores the start of the strip as the folder's position.
    if (s.PhotoFolderNo >= 1 && s.PhotoFolderNo <= 3) s.FolderPositions[s.PhotoFolderNo] = s.CurrentPhoto;
    return {.Done = true, .SaveSettings = true, .RefreshSortIndicator = true, .RedrawStrip = 1};
}

Effects chooseSortOrder(ViewerState& s, uint8_t order)
{
    if (!s.CommandsEnabled) return {};
    s.SortOrder = order;
    return rebuildAfterChange(s);
}

Effects chooseDirection(ViewerState& s, int direction)
{
    if (!s.CommandsEnabled) return {};
    s.StripDirection = direction;
    return rebuildAfterChange(s);
}

}  // namespace

Effects FNameMenuClick(ViewerState& s) { return chooseSortOrder(s, 1); }
Effects TimeMenuClick(ViewerState& s) { return chooseSortOrder(s, 2); }
Effects ExifMenuClick(ViewerState& s) { return chooseSortOrder(s, 3); }
Effects NarabiLeftMenuClick(ViewerState& s) { return chooseDirection(s, 1); }
Effects NarabiRightMenuClick(ViewerState& s) { return chooseDirection(s, -1); }

Effects NarabikaeLblClick(ViewerState& s)
{
    // Any direction other than 1 switches to 1.
    return chooseDirection(s, s.StripDirection == 1 ? -1 : 1);
}
