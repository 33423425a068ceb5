#pragma once
// Zoom-mode values that live beside the shared ViewerState (which keeps the
// scale, percent and focus): the zoomed photo's size, the visible window,
// the canvas reduction and the drag in progress.

#include <memory>

struct ChannelTable;

struct ZoomView {
    int ZoomWidth = 0, ZoomHeight = 0;    // the whole photo at the zoom scale
    int ZoomScrollX = 0, ZoomScrollY = 0; // top-left of the visible window in the zoomed photo
    int Reduction = 1;                    // E: the canvas holds the zoomed photo divided by E
    // At 100 % an unturned photo is its own canvas: the window copy reads the
    // decoded photo and applies the colour table to the few pixels it shows.
    bool CanvasIsSource = false;
    std::shared_ptr<const ChannelTable> WindowAdjust;  // null: the canvas is coloured already
    bool ZoomDragging = false;
    bool DragMoved = false;               // the picture moved since the drag began
    int DragScreenX = 0, DragScreenY = 0; // last screen position of the drag
    int ViewMouseX = 0, ViewMouseY = 0;   // last mouse position over the view
};

// Where a command came from: its explanation without a photo differs.
enum class CommandOrigin { Button, Menu, Key };
