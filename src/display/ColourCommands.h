#pragma once
// The colour-management setting of the 設定 menu.

#include "app/Effects.h"

struct ViewerState;

// Turns the use of embedded colour profiles on or off: the photo on view is
// decoded again, the strip's thumbnails are taken again (those made under
// the other setting are made again where the photo declares its colours),
// and the choice is saved.
Effects ToggleColourManagement(ViewerState& state);
