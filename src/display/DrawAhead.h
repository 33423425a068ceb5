#pragma once
// A photo drawn before the window asks for it: by the worker that decodes
// the photo being opened, and by the prefetch for the photos next to it.
// What the open sequence will give the photo (its rotation, its Kvo file's
// edits) is foreseen here; the picture is used only when its key (FitRender.h)
// is the one a render on the spot would use.

#include "display/FitRender.h"
#include "platform/Dib.h"

#include <QString>
#include <cstdint>

struct ViewerState;

// One photo, and what decides how the view would draw it once opened.
struct PrefetchWish {
    QString Path;     // the photo to decode
    QString KvoPath;  // the companion whose edits apply (a Kvo entry); empty for a plain photo
    bool RotationKept = false;  // the photo's own rotation, from its rotation file
    uint8_t KeptRotation = 0;
    bool operator==(const PrefetchWish&) const = default;
};
// The wish for entry `index` of the list; an empty Path when it is no
// plain file (gone, an archive member, a Kvo file without its photo).
PrefetchWish WishFor(const ViewerState& state, int index);

// How photos are drawn ahead: the view as it is now.
struct AheadPlan {
    bool Draw = false;  // false: decoded only
    FitView View;
    bool FollowExif = true;
    bool operator==(const AheadPlan&) const = default;
};
AheadPlan AheadPlanOf(const ViewerState& state);

// A decoded photo: its pixels (flipped when Mirrored), the Orientation its
// file records, and the picture drawn ahead, if any.
struct AheadPhoto {
    Dib Pixels;
    int Orientation = 1;
    bool Mirrored = false;
    FitPicture Drawn;
};

// Draws the photo as the view will show it once opened, flipping it first
// when the plan's setting wants it otherwise. Nothing for a Kvo file that
// opens zoomed, when the plan draws nothing, or when it is drawn so already.
void DrawAsOpened(const PrefetchWish& wish, const AheadPlan& plan, AheadPhoto& photo);
