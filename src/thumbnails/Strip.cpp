/*
 * Works out the thumbnail strip's layout and movement on the shared ViewerState: which entry each
 * cell shows, where cells, the selection frame and the hover label stand, and how next/previous
 * and scroll commands change CurrentPhoto. Each movement function that changes CurrentPhoto then
 * stores it through StorePosition. The next/previous steps first ask MustAdvance whether the
 * deciding photo is already on display, and only then move.
 */
#include "thumbnails/Strip.h"

#include "app/ViewerState.h"
#include "kvo/KvoNames.h"

#include <QFileInfo>
#include <algorithm>

namespace Strip {

int CellEntry(int currentPhoto, int cell, int stripDirection)
{
    // Example: with CurrentPhoto 10 left to right, cells 1..8 show entries 7..14; right to left,
    // cell 5 gives 10 + 5 - 4 - 1 = 10.
    return currentPhoto + cell - 4 - (stripDirection == -1 ? 1 : 0);
}

int CellLeftOf(int cell) { return CellLeft + (cell - 1) * CellPitch; }

// The two lefts differ by one CellPitch (85): cell 4 starts at 280 and cell 5 at 365, so the frame
// stands 2 px left of the current cell.
int SelectionLeft(int stripDirection) { return stripDirection == -1 ? 363 : 278; }

QString HoverName(const QString& entryName)
{
    const QString name = IsKvoName(entryName) ? QFileInfo(KvoToPhotoName(entryName)).fileName() : entryName;
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExtensionTag(const QString& entryName)
{
    QString tag;
    if (IsKvoName(entryName)) {
        const int dot = entryName.lastIndexOf(u'.');
        const int underscore = entryName.lastIndexOf(u'_', dot);
        // For "a_jpg-002.kvo" the last "_" before the dot is at 1 and the dot at 9, giving
        // "jpg-002" plus ".kvo".
        tag = entryName.mid(underscore + 1, dot - underscore - 1) + entryName.mid(dot);
    } else {
        const int dot = entryName.lastIndexOf(u'.');
        tag = dot < 0 ? QString() : entryName.mid(dot);
    }
    return tag.left(12);
}

int NameLabelWidth(int textWidth) { return textWidth > 70 ? textWidth + 5 : 76; }

int NameLabelLeft(int cell, int labelWidth)
{
    // The label ends at the cell's left + 78: a 76-wide label on cell 1 starts at 27, and a
    // 105-wide one would start at -2, so it is held at 21.
    return std::max(CellLeftOf(cell) - labelWidth + 78, 21);
}

void StorePosition(ViewerState& state)
{
    if (state.PhotoFolderNo >= 1 && state.PhotoFolderNo <= 3)
        state.FolderPositions[state.PhotoFolderNo] = state.CurrentPhoto;
}

namespace {

// The entry whose display decides whether a next/previous command moves:
// right to left, panorama panes fill leftwards from CurrentPhoto.
int DecidingEntry(const ViewerState& state)
{
    int b = state.CurrentPhoto;
    if (state.StripDirection == -1) {
        if (state.PanoramaMode == 1 || state.PanoramaMode == 2) b -= 1;
        else if (state.PanoramaMode == 3) b -= 3;
    }
    // Example: right to left in PanoramaMode 3, CurrentPhoto 10 gives deciding entry 7, while
    // CurrentPhoto 2 gives -1, held at 1.
    return std::max(b, 1);
}

int ExtraPanoramaSteps(const ViewerState& state)
{
    if (state.PanoramaMode == 1 || state.PanoramaMode == 2) return 1;
    if (state.PanoramaMode == 3) return 3;
    return 0;
}

bool EntryEmpty(const ViewerState& state, int i)
{
    return i < 1 || i > ViewerState::MaxPhotos || state.PhotoList[i].Name.isEmpty();
}

// Moving on only makes sense once the deciding photo is on display; right
// after scrolling the strip the command opens the centred photo instead.
bool MustAdvance(const ViewerState& state)
{
    const int b = DecidingEntry(state);
    return EntryEmpty(state, b) || state.PhotoList[b].Name == state.DisplayedPhoto;
}

}  // namespace

Step NextPhotoStep(ViewerState& state, bool shift)
{
    Step step;
    if (MustAdvance(state)) {
        if (state.CurrentPhoto >= state.PhotoCount) return step;
        ++state.CurrentPhoto;
        // Without shift the extra panorama steps also stop at PhotoCount: in mode 3, photo 5 of 7
        // ends on 7.
        if (!shift)
            for (int k = ExtraPanoramaSteps(state); k > 0 && state.CurrentPhoto < state.PhotoCount; --k)
                ++state.CurrentPhoto;
        StorePosition(state);
        step.moved = true;
        step.drawDirection = 1;
        if (EntryEmpty(state, state.CurrentPhoto)) return step;
    }
    step.open = true;
    return step;
}

Step PreviousPhotoStep(ViewerState& state, bool shift)
{
    Step step;
    if (MustAdvance(state)) {
        if (state.CurrentPhoto < 2) return step;
        --state.CurrentPhoto;
        if (!shift)
            for (int k = ExtraPanoramaSteps(state); k > 0 && state.CurrentPhoto > 1; --k)
                --state.CurrentPhoto;
        StorePosition(state);
        step.moved = true;
        step.drawDirection = -1;
        if (EntryEmpty(state, state.CurrentPhoto)) return step;
    }
    step.open = true;
    return step;
}

bool ScrollForward(ViewerState& state, int step, bool wideVisible)
{
    int limit = state.PhotoCount;
    if (wideVisible && step != 1 && step != 8) {
        // Example: PhotoCount 100 left to right gives limit 58, so a step of 5 from 55 stops at 58
        // and any step from 60 returns false.
        limit = state.PhotoCount - 42 + (state.StripDirection == -1 ? 1 : 0);
        if (limit < state.CurrentPhoto) return false;
    }
    if (state.CurrentPhoto == limit || state.PhotoCount < 2) return false;
    state.CurrentPhoto = std::min(state.CurrentPhoto + step, limit);
    StorePosition(state);
    return true;
}

bool ScrollBack(ViewerState& state, int step)
{
    if (state.CurrentPhoto == 1 || state.CurrentPhoto < 1) return false;
    state.CurrentPhoto = std::max(state.CurrentPhoto - step, 1);
    StorePosition(state);
    return true;
}

}  // namespace Strip
