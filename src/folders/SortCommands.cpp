#include "folders/SortCommands.h"

#include "folders/PhotoList.h"

SortMenuView SortMenuViewFor(const ViewerState& s, int folderLblPnlWidth)
{
    SortMenuView view;
    view.checkedOrder = s.SortOrder == 2   ? SortMenuItem::TimeMenu
                        : s.SortOrder == 3 ? SortMenuItem::ExifMenu
                                           : SortMenuItem::FNameMenu;
    const bool fromLeft = s.StripDirection == 1;
    view.checkedDirection = fromLeft ? DirectionMenuItem::NarabiLeftMenu : DirectionMenuItem::NarabiRightMenu;
    // The full-width letters differ in width; the offsets keep them aligned.
    view.narabikaeText = fromLeft ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ");
    view.narabikaeLeft = folderLblPnlWidth - (fromLeft ? 13 : 14);
    return view;
}

namespace {

// The common tail of every sort command: rebuild, remember the position of
// a photo folder, and ask for the refresh.
SortCommandResult rebuildAfterChange(ViewerState& s, int folderLblPnlWidth)
{
    BuildPhotoList(s);
    if (s.PhotoFolderNo >= 1 && s.PhotoFolderNo <= 3) s.FolderPositions[s.PhotoFolderNo] = s.CurrentPhoto;
    SortCommandResult result;
    result.done = true;
    result.view = SortMenuViewFor(s, folderLblPnlWidth);
    result.saveSettings = true;
    result.redrawStrip = true;
    return result;
}

SortCommandResult chooseSortOrder(ViewerState& s, uint8_t order, int width)
{
    if (!s.CommandsEnabled) return {};
    s.SortOrder = order;
    return rebuildAfterChange(s, width);
}

SortCommandResult chooseDirection(ViewerState& s, int direction, int width)
{
    if (!s.CommandsEnabled) return {};
    s.StripDirection = direction;
    return rebuildAfterChange(s, width);
}

}  // namespace

SortCommandResult FNameMenuClick(ViewerState& s, int width) { return chooseSortOrder(s, 1, width); }
SortCommandResult TimeMenuClick(ViewerState& s, int width) { return chooseSortOrder(s, 2, width); }
SortCommandResult ExifMenuClick(ViewerState& s, int width) { return chooseSortOrder(s, 3, width); }
SortCommandResult NarabiLeftMenuClick(ViewerState& s, int width) { return chooseDirection(s, 1, width); }
SortCommandResult NarabiRightMenuClick(ViewerState& s, int width) { return chooseDirection(s, -1, width); }

SortCommandResult NarabikaeLblClick(ViewerState& s, int width)
{
    return chooseDirection(s, s.StripDirection == 1 ? -1 : 1, width);
}
