#pragma once
// The sort menus (FNameMenu, TimeMenu, ExifMenu, NarabiLeftMenu,
// NarabiRightMenu) and the NarabikaeLbl direction label. Each command changes
// the state and rebuilds the list; the main window applies the returned
// refresh: menu checks, the label, the strip redraw and SaveSettings.

#include "app/ViewerState.h"

#include <QString>

enum class SortMenuItem { FNameMenu, TimeMenu, ExifMenu };
enum class DirectionMenuItem { NarabiLeftMenu, NarabiRightMenu };

// How the sort menus and the direction label show the current state.
struct SortMenuView {
    SortMenuItem checkedOrder = SortMenuItem::FNameMenu;
    DirectionMenuItem checkedDirection = DirectionMenuItem::NarabiLeftMenu;
    QString narabikaeText;   // "Ｌ" or "Ｒ"
    int narabikaeLeft = 0;   // left of NarabikaeLbl inside FolderLblPnl
};

struct SortCommandResult {
    // False when CommandsEnabled refused the command: nothing changed.
    bool done = false;
    SortMenuView view;
    bool saveSettings = false;  // SortOrder or StripDirection changed
    bool redrawStrip = false;   // DrawStrip with direction +1 and cursor refresh
};

// The menu checks and label for the state as it is (also used at start-up).
// folderLblPnlWidth: the width of FolderLblPnl that holds the label.
SortMenuView SortMenuViewFor(const ViewerState& state, int folderLblPnlWidth);

SortCommandResult FNameMenuClick(ViewerState& state, int folderLblPnlWidth);
SortCommandResult TimeMenuClick(ViewerState& state, int folderLblPnlWidth);
SortCommandResult ExifMenuClick(ViewerState& state, int folderLblPnlWidth);
SortCommandResult NarabiLeftMenuClick(ViewerState& state, int folderLblPnlWidth);
SortCommandResult NarabiRightMenuClick(ViewerState& state, int folderLblPnlWidth);
// Switches the direction. While a slideshow waits, the window routes the
// click to the slideshow instead (it only stops it).
SortCommandResult NarabikaeLblClick(ViewerState& state, int folderLblPnlWidth);
