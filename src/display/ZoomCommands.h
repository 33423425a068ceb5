#pragma once
// The commands of zoom mode and rotation: zoom steps (buttons, menus, keys),
// double-click zoom, direct magnification, ending zoom or panorama mode, and
// turning the photo. They check the gates, show their messages through the
// dialog service, change the state and tell the window what to do next.

#include "display/Render.h"
#include "display/ZoomState.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

struct ViewerState;
struct DisplayState;


// Zoom one step in or out (Shift: the fine step).
Effects ZoomStepCommand(ViewerState& state, bool up, bool shift, CommandOrigin origin);

// Double-click on the view at (viewX, viewY): zoom one step in, centred on that point.
Effects DoubleClickZoom(ViewerState& state, const DisplayState& display,
                                  const ZoomView& zoom, int viewX, int viewY);

// Direct magnification: whether the dialog may open (messages shown
// otherwise), then the typed text applied.
bool BeforeDirectMagnification(const ViewerState& state);
Effects ApplyDirectMagnification(ViewerState& state, const QString& text);

// Ending zoom mode or a panorama mode (button, menu, key N).
Effects EndZoomCommand(ViewerState& state, CommandOrigin origin);

// What a rotation remembers in the thumbnail cache for a plain photo of a
// photo folder: the thumbnail goes, the rotation file is written, or
// deleted when the photo is back to how the camera held it (nullopt).
using RememberRotationFn = std::function<void(int folderNo, const QString& folder,
                                              const QString& name, std::optional<uint8_t> rotation)>;

// The displayed photo's rotation as it now is, remembered in the cache and
// in its list entry (whose thumbnail is made again).
void RememberDisplayedRotation(ViewerState& state, const RememberRotationFn& rememberRotation,
                               Effects& result);

// Turns the displayed photo 90 degrees right (clockwise) or left.
Effects RotateCommand(ViewerState& state, bool right, CommandOrigin origin,
                                const RememberRotationFn& rememberRotation);

// The 設定 menu's check item: whether photos start as the camera held them
// (their Exif orientation). The strip's thumbnails are made again and the
// displayed photo follows at once.
Effects ToggleFollowExifOrientation(ViewerState& state);

// Rotation codes and the focus turning with the photo (sizes before the turn).
uint8_t TurnedRotation(uint8_t rotation, bool right);
void TurnFocus(int& x, int& y, int imageWidth, int imageHeight, bool right);

// The explanations and refusals the commands show.
QStringList PanoramaEditLines();
