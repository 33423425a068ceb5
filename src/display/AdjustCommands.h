#pragma once
// The commands that change colour effect and sharpness (globally or for the
// displayed photo) and reset a photo's edits. They change the state, ask
// their questions through the dialog service, and tell the window what to
// refresh; the window runs the refresh after the command returns, so a
// re-render always sees the final settings.

#include "display/ZoomCommands.h"
#include "display/Render.h"

struct ViewerState;
class Dib;


// Global sharpness menu items (0, 4, 6, 8, 10, 12, 16).
Effects ChangeGlobalSharpness(ViewerState& state, int level);
// SharpLbl click: none -> 16 -> 12 -> none.
Effects CycleGlobalSharpness(ViewerState& state, bool slideshowPaused);
int NextSharpnessOfLabel(int level);

// Global effect menu items (0 normal, 1 chrome, 2 sepia, 3 black-and-white).
Effects ChangeGlobalEffect(ViewerState& state, int effect);
// KoukaLbl click (and F12): normal -> chrome -> sepia -> normal.
Effects CycleGlobalEffect(ViewerState& state, bool slideshowPaused);
int NextEffectOfLabel(int effect);

// Before the per-photo sharpness dialog opens.
enum class PhotoDialogGate { Open, NoPhoto, Panorama, Declined };
PhotoDialogGate BeforePhotoSharpnessDialog(ViewerState& state, Effects& switched);
// The dialog's OK with its level (4..16, -1 none, 0 follow the global setting).
// `drawHistogram` tells whether to draw (true) or clear the chart afterwards.
Effects SetPhotoSharpness(ViewerState& state, int level, bool& drawHistogram);

// "全ての編集を解除": rotation, brightness, contrast, sharpness and effect back
// to neutral (the comment stays); renders again.
// A turned photo forgets its rotation in the cache as well, so it reopens
// upright and its thumbnail turns back.
enum class ResetOutcome { Done, NoPhoto, Panorama };
ResetOutcome ResetAllEdits(ViewerState& state, Effects& result, const RememberRotationFn& rememberRotation);
QStringList ResetAllEditsRefusal(ResetOutcome outcome);

// "（説明）" of the global sharpness menu.
QStringList GlobalSharpnessExplanation();
inline constexpr const char* PanoramaRefusalLine = "パノラマモード時には、使用できません。";

// Sharpens the picture just rendered in the target, as a render would.
void ApplySharpnessToView(const ViewerState& state, const DisplayState& display, Dib& target);
