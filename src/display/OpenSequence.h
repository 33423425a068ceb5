#pragma once
// Opening the photo of a list entry: the information panel first, then the
// decode, the companion Kvo file's edits, and the render. Read errors mark
// the entry; a Kvo file whose photo has gone asks where the photo went or
// offers to put the Kvo file in the trash. What the user sees is asked of
// a PhotoOpenView, so tests drive the sequence without a window.

#include <QString>

struct ViewerState;
struct PhotoInfo;

class PhotoOpenView {
public:
    virtual ~PhotoOpenView() = default;
    virtual void ShowLoading(const QString& name) = 0;  // labels cleared, "(読み込み中)"
    virtual void ClearHistogram() = 0;
    virtual void ShowInfo(const PhotoInfo& info) = 0;
    // The entry could not be read; withMessage: say so and blank the view.
    virtual void ShowReadError(const QString& name, bool withMessage) = 0;
    virtual void Render() = 0;                           // fitted, or zoomed as the Kvo file says
    virtual void OpenPhotoByPath(const QString& path) = 0;
    virtual void RedrawStrip() = 0;                      // the list changed under it
};

enum class OpenOutcome { Shown, ReadError, Relocated, Recycled };

OpenOutcome OpenListedPhoto(ViewerState& state, PhotoInfo& displayedInfo, int index, PhotoOpenView& view);

// The entry's read error: marked, kept as the displayed name with neutral edits.
void MarkReadError(ViewerState& state, int index);
