#pragma once
// Opening the photo of a list entry: the information panel first, then the
// decode, the companion Kvo file's edits, and the render. Read errors mark
// the entry; a Kvo file whose photo has gone asks where the photo went or
// offers to put the Kvo file in the trash. What the user sees is asked of
// a PhotoOpenView, so tests drive the sequence without a window.

#include "display/DrawAhead.h"
#include "platform/Dib.h"

#include <QString>
#include <memory>

struct ViewerState;
struct PhotoInfo;
class MemberFile;

class PhotoOpenView {
public:
    virtual ~PhotoOpenView() = default;
    virtual void ShowLoading(const QString& name) = 0;  // labels cleared, "(読み込み中)"
    virtual void ClearHistogram() = 0;
    virtual void ShowInfo(const PhotoInfo& info) = 0;
    // The entry could not be read; withMessage: say so and blank the view.
    virtual void ShowReadError(const QString& name, bool withMessage) = 0;
    virtual void Render() = 0;                           // fitted, or zoomed as the Kvo file says
    // The render of the photo just opened, with the picture drawn ahead for it.
    virtual void RenderOpened(FitPicture& drawnAhead)
    {
        (void)drawnAhead;
        Render();
    }
    virtual void OpenPhotoByPath(const QString& path) = 0;
    virtual void RedrawStrip() = 0;                      // the list changed under it
};

// Decoding: BeginListedOpen has left the decode of the request to the caller.
// Dropped: the list changed under a request before its photo came.
enum class OpenOutcome { Shown, ReadError, Relocated, Recycled, Decoding, Dropped };

OpenOutcome OpenListedPhoto(ViewerState& state, PhotoInfo& displayedInfo, int index, PhotoOpenView& view);

// The same sequence in three steps, so that the decode can run on a worker
// thread while the window goes on: what comes before the decode and after
// it runs on the window's thread, in the same order as OpenListedPhoto.
struct OpenRequest {
    int Index = 0;
    QString Name, Folder;  // the entry, to tell whether the list still holds it
    QString Path;          // the photo to decode
    QString KvoPath;       // the companion whose edits apply
    bool Companion = false;
    std::shared_ptr<MemberFile> File;  // an archive member's copy, kept until the open ends
    bool FollowExif = true;  // the photo is flipped as its camera's Orientation says
    // Drawn on the decoding thread as the view will show it.
    PrefetchWish Wish;
    AheadPlan Plan;
};
struct DecodedPhoto {
    Dib Pixels;  // after FinishListedOpen: the picture that was on view, to be freed
    bool Decoded = false;
    QString Error;
    int Orientation = 1;    // the Orientation the file records
    bool Mirrored = false;  // Pixels are flipped for it
    FitPicture Drawn;       // the photo drawn ahead, when it was
};

// The information panel and the checks before the decode. Decoding: the
// request is filled; anything else: the open has already ended that way.
OpenOutcome BeginListedOpen(ViewerState& state, PhotoInfo& displayedInfo, int index, PhotoOpenView& view,
                            OpenRequest& request);
// The decode of the request (the photo ahead when it was decoded ahead). Any thread.
void DecodeRequested(const OpenRequest& request, DecodedPhoto& result);
// The state, the Kvo file's edits and the render of the decoded photo.
OpenOutcome FinishListedOpen(ViewerState& state, const OpenRequest& request, DecodedPhoto& result,
                             PhotoOpenView& view);

// The entry's read error: marked, kept as the displayed name with neutral edits.
void MarkReadError(ViewerState& state, int index);
