/*
 * Foresees how the view will draw a listed photo once it is opened, so the picture can be drawn
 * off the window's thread. WishFor turns an entry into the photo to decode, its Kvo companion and
 * its kept rotation. AheadPlanOf takes the view's settings as they are now. DrawAsOpened flips the
 * pixels to match the plan, rebuilds the opening edits and renders through FitKeyFor, so the
 * result can be matched by key.
 */
#include "display/DrawAhead.h"

#include "app/ViewerState.h"
#include "display/CameraOrientation.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"

#include <QFileInfo>

namespace {

// The edits the open sequence gives the photo: its own rotation or the
// camera's, then its companion's edits. False when it opens zoomed.
bool openingEdits(const PrefetchWish& wish, int orientation, bool followExif, PhotoEditState& edits)
{
    // The camera's rotation counts only when the plan follows Exif; otherwise it is 0.
    const uint8_t camera = followExif ? CameraOrientation::TransformOf(orientation).Rotation : 0;
    edits.ResetEdits(wish.RotationKept ? wish.KeptRotation : camera);
    if (wish.KvoPath.isEmpty()) return true;
    KvoState stored;
    ReadKvoFile(wish.KvoPath, stored);
    // A stored rotation of 0 takes the camera's, as FinishListedOpen does.
    if (stored.Rotation == 0) stored.Rotation = camera;
    ApplyKvoEdits(edits, stored);
    // A zoomed opening renders no fitted picture, so drawing ahead would be wasted.
    return !stored.ZoomActive;
}

}  // namespace

PrefetchWish WishFor(const ViewerState& s, int index)
{
    PrefetchWish wish;
    // Entries are numbered 1 to PhotoCount; outside that range the wish is returned with an empty
    // Path.
    if (index < 1 || index > s.PhotoCount) return wish;
    const PhotoEntry& entry = s.PhotoList[index];
    if (entry.Name.isEmpty()) return wish;
    wish.Path = s.CurrentFolder + u'/' + entry.Name;
    if (IsKvoName(entry.Name)) {
        wish.KvoPath = wish.Path;
        wish.Path = ExistingBasePhoto(wish.KvoPath);
    }
    wish.RotationKept = entry.ThumbRotationKept;
    wish.KeptRotation = entry.ThumbRotation;
    // Also empties a Path whose file has gone, so no decode is attempted.
    if (!wish.Path.isEmpty() && !QFileInfo(wish.Path).isFile()) wish.Path.clear();
    return wish;
}

AheadPlan AheadPlanOf(const ViewerState& s)
{
    AheadPlan plan;
    // Panes, slideshows and the adjustment preview draw another way, so their photos are only
    // decoded.
    plan.Draw = s.PanoramaMode == 0 && !s.SlideshowRunning && !s.AdjustPreviewActive;
    plan.View = FitViewOf(s, s.ViewWidth, s.ViewHeight);
    plan.FollowExif = s.FollowExifOrientation;
    return plan;
}

void DrawAsOpened(const PrefetchWish& wish, const AheadPlan& plan, AheadPhoto& photo)
{
    if (!plan.Draw || photo.Pixels.IsEmpty()) return;
    // The pixels may have been flipped under another FollowExif setting; flipping back keeps
    // Mirrored and the key true to the plan.
    if (photo.Mirrored != CameraOrientation::MirroredFor(photo.Orientation, plan.FollowExif)) {
        CameraOrientation::MirrorHorizontally(photo.Pixels);
        photo.Mirrored = !photo.Mirrored;
    }
    PhotoEditState edits;
    if (!openingEdits(wish, photo.Orientation, plan.FollowExif, edits)) return;
    const FitKey key = FitKeyFor(plan.View, edits, photo.Pixels, photo.Mirrored);
    // A picture already drawn with an equal key is kept, not drawn again.
    if (!(photo.Drawn.Drawn && photo.Drawn.Key == key)) DrawFitPicture(photo.Pixels, key, photo.Drawn);
}
