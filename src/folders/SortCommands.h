#pragma once
// The sort menus (FNameMenu, TimeMenu, ExifMenu, NarabiLeftMenu,
// NarabiRightMenu) and the NarabikaeLbl direction label. Each command changes
// the state and rebuilds the list; the window then saves the settings,
// refreshes the menu checks and the label, and draws the strip again.

#include "app/Effects.h"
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


// The menu checks and label for the state as it is (also used at start-up).
// folderLblPnlWidth: the width of FolderLblPnl that holds the label.
SortMenuView SortMenuViewFor(const ViewerState& state, int folderLblPnlWidth);

Effects FNameMenuClick(ViewerState& state);
Effects TimeMenuClick(ViewerState& state);
Effects ExifMenuClick(ViewerState& state);
Effects NarabiLeftMenuClick(ViewerState& state);
Effects NarabiRightMenuClick(ViewerState& state);
// Switches the direction. While a slideshow waits, the window routes the
// click to the slideshow instead (it only stops it).
Effects NarabikaeLblClick(ViewerState& state);
