#pragma once
// The Kvo file: 14 CP932 text lines (CR LF) holding how one photo is shown.
//   1 "100"  2 comment  3 rotation (-1 = left 90)  4 zoom on ("1"/"0")
//   5 zoom ratio (displayed photo width / view width, " 1.25000000000000E+0000")
//   6, 7 zoom focus x, y (-1 none)  8 brightness  9 contrast  10 sharpness
//   11 colour effect  12 fixed comment  13, 14 "0"
// A line that is missing or not a number reads as its neutral value, so a
// damaged file shows the photo plainly instead of failing.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct ViewerState;
struct PhotoEditState;

struct KvoState {
    QString Comment;
    uint8_t Rotation = 0;       // 0, 1, 2 or 255 (left 90)
    bool ZoomActive = false;
    double ZoomRatio = 0.0;     // displayed photo width / view width
    int ZoomFocusX = -1, ZoomFocusY = -1;
    int Brightness = 0;
    int Contrast = 256;
    int Sharpness = 0;
    int Effect = 0;
    int FixedComment = 0;

    bool operator==(const KvoState&) const = default;
};

inline constexpr int KvoLineCount = 14;
inline constexpr int KvoCommentBytes = 255;

// The 23-character real format of line 5: sign or blank, one digit, ".",
// 14 digits, "E", exponent sign and four digits.
QString FormatKvoReal(double value);

QStringList KvoLines(const KvoState& state);
KvoState ParseKvoLines(const QStringList& lines);
// False when the file cannot be read; state is then the neutral state.
bool ReadKvoFile(const QString& path, KvoState& state);

// The zoom a stored ratio gives for a photo (size after rotation) in a view
// (or panorama pane) of viewWidth: the scale, the percentage shown with its
// steps (401-799 shows 400, 801-1599 800, above 1600 1600), and a smaller
// zoom when the enlarged photo would exceed pixelLimit pixels.
struct KvoZoom {
    double Scale = 1.0;
    int Percent = 100;
};
KvoZoom KvoZoomFor(double ratio, int imageWidth, int imageHeight, int viewWidth, int pixelLimit);

// The displayed photo's state as it is saved (ratio from ImageWidth,
// ZoomScale and ViewWidth).
KvoState KvoStateFromViewer(const ViewerState& viewer);
// Puts a read Kvo state into the displayed-photo state of a photo decoded at
// decodedWidth x decodedHeight: edits, rotation with ImageWidth/ImageHeight,
// zoom derived for the current ViewWidth, focus kept inside the photo.
void ApplyKvoState(ViewerState& viewer, const KvoState& state, int decodedWidth,
                   int decodedHeight);
// Its edits alone (comment, rotation, adjustments, effect): what a photo
// drawn ahead takes from its companion.
void ApplyKvoEdits(PhotoEditState& edits, const KvoState& state);

// What a save needs from the rest of the program; each may be left empty.
struct KvoSaveHooks {
    std::function<void()> RedrawComments;  // the comment of every pane
    std::function<void(const QString& folder, const QString& name)> DeleteThumbnailCache;
    std::function<void(const QString& name)> ShowFileNameLabels;  // and repaint
    std::function<void()> RebuildPhotoList;
};

// Writes the displayed state to path, replacing the file of that name
// whatever the case of its name on disk. On success clears PhotoEdited and
// sets IgnoreNextFolderChange; on failure shows the save-error message and
// leaves the state edited.
bool WriteKvoFile(ViewerState& viewer, const QString& path, const KvoSaveHooks& hooks = {});
// WriteKvoFile, then the bookkeeping: thumbnail caches made again, the
// displayed name switched to the Kvo file, the photo list rebuilt when the
// file lies in the listed folder.
bool SaveKvoFile(ViewerState& viewer, const QString& path, const KvoSaveHooks& hooks = {});

QStringList KvoSaveErrorLines();
