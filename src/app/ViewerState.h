#pragma once
// The state the whole viewer shares: the photo list of the current folder,
// the folder selection, the display modes, the displayed photo and its edits.
// One object, owned by the main window; every subsystem reads and changes it.

#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "favorites/FavoriteState.h"
#include "platform/DevicePixels.h"
#include "platform/Dib.h"
#include "slideshow/SlideState.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// One entry of the photo list. Index 0 is unused: the list is 1-based.
struct PhotoEntry {
    QString Name;                // file name without folder; empty = free entry
    QString DateKey;             // 14-character sort key
    bool UnreadableMark = false;
    std::unique_ptr<Dib> ThumbImage;  // 80x60, made on first use, reused by index
    bool ThumbLoaded = false;
    uint8_t ThumbRotation = 0;   // 0, 1, 2 or 255 as PhotoRotation
    bool ThumbRotationKept = false;  // a rotation file holds the photo's own rotation
};

// The per-photo edit state, kept once for the displayed photo and once per
// panorama pane.
struct PhotoEditState {
    QString DisplayedPhoto;      // file name; the .kvo name for a companion file
    QString DisplayedFolder;
    int DisplayedFolderNo = 0;
    int DisplayedIndex = 0;
    uint8_t PhotoRotation = 0;   // 0 none, 1 right 90, 2 180, 255 left 90
    QString PhotoComment;
    int PhotoFixedComment = 0;   // 0 not fixed, 1..4 fixed position, -1 fixed hidden
    int PhotoBrightness = 0;     // 0 neutral
    int PhotoContrast = 256;     // 256 neutral
    int PhotoSharpness = 0;      // 0 follow GlobalSharpness, -1 none
    int PhotoEffect = 0;         // 0 follow GlobalEffect

    // The defaults of a plain photo, keeping which photo it is.
    void ResetEdits(uint8_t rotation = 0)
    {
        PhotoRotation = rotation;
        PhotoComment.clear();
        PhotoFixedComment = 0;
        PhotoBrightness = 0;
        PhotoContrast = 256;
        PhotoSharpness = 0;
        PhotoEffect = 0;
    }
};

// The shared state in named groups. ViewerState joins them, so every member
// keeps its one name (State.PhotoCount, State.ZoomActive), while a function
// that needs only one group takes that group alone.

// Program folders.
struct FolderPlaces {
    QString ProgramFolder, TempFolder, ThumbnailFolder;
    QString DesktopFolder, DocumentsFolder, PicturesFolder;
    QString ProgramsFolder, AllUsersProgramsFolder;
};

// The photo list of the current folder.
struct ListState {
    static constexpr int MaxPhotos = 10000;
    ListState() : PhotoList(MaxPhotos + 1) {}
    std::vector<PhotoEntry> PhotoList;  // 1-based
    int PhotoCount = 0;
};

// Which folder is shown and where each folder was left.
struct SelectionState {
    int CurrentPhoto = 0;
    QString CurrentFolder;
    int PhotoFolderNo = 1;              // 1..3 photo folder, 0 another folder
    std::array<QString, 4> FolderLastPath;
    std::array<int, 4> FolderPositions{0, 1, 1, 1};
    QString OtherFolderPath;
};

// Display modes that are not persisted.
struct ModeState {
    int PanoramaMode = 0;
    bool WideMode = false;
};

// The displayed photo (its edits are the PhotoEditState base).
struct DisplayedPhotoState {
    bool PhotoEdited = false;
    int ImageWidth = 0, ImageHeight = 0;
    int CameraOrientation = 1;    // the photo's Exif Orientation, 1 when none
    bool SourceMirrored = false;  // SourceImage is flipped left to right for it
    bool SourceIsWholeSensor = false;  // a camera RAW's every photosite, not its stand-in
    std::array<PhotoEditState, 5> PaneState;  // panes 1..4
    int PaneCount = 1;
};

// Zoom and the size of the view area.
struct ZoomFields {
    static constexpr int DefaultZoomPixelLimit = 50'000'000;
    static constexpr int EnlargementAreaLimit = 1'392'640;
    bool ZoomActive = false;
    double ZoomScale = 1.0;
    int ZoomPercent = 100;
    int ZoomFocusX = 0, ZoomFocusY = 0;
    int ZoomPixelLimit = DefaultZoomPixelLimit;
    // The render area in device pixels (the screen's own dots): the fit, the
    // zoom window, panes and slides are drawn at the screen's resolution, and
    // a magnification is photo pixels per device pixel.
    int ViewWidth = 800, ViewHeight = 600;
    double ViewPixelRatio = 1.0;  // device pixels per logical pixel of the view's screen

    // The one place the render area is set: the view's logical size on a
    // screen of that ratio.
    void SetViewSize(QSize logical, double ratio)
    {
        ViewPixelRatio = ratio > 0 ? ratio : 1.0;
        const QSize device = ToDevicePixels(logical, ViewPixelRatio);
        ViewWidth = device.width();
        ViewHeight = device.height();
    }
    // The render area as the window lays it out.
    QSize LogicalViewSize() const
    {
        return {ToLogicalPixels(ViewWidth, ViewPixelRatio), ToLogicalPixels(ViewHeight, ViewPixelRatio)};
    }
};

// Run-time flags.
struct RunFlags {
    bool CommandsEnabled = true;
    bool FirstRun = false;
    bool StartupDone = false;
    QString StartupPhotoPath;
    bool FolderWatchActive = false;
    bool IgnoreNextFolderChange = false;
    bool UnzipAvailable = true;
    bool SlideshowRunning = false;
    bool SlideshowWaiting = false;      // between two slides
    bool SlideTransitionRunning = false;
    bool FullScreenActive = false;
    bool AdjustPreviewActive = false;
};

// Bitmaps of the display pipeline, created once and reused.
struct PipelineBitmaps {
    Dib SourceImage, FrameImage, WorkImage, StretchImage, MaskImage, EdgeImage, AdjustImage;
};

struct ViewerState : Settings, OwnSettings, PhotoEditState, FolderPlaces, ListState, SelectionState, ModeState,
                     DisplayedPhotoState, ZoomFields, RunFlags, PipelineBitmaps, SlideshowState, FavoriteState {
    bool PhotoDisplayed() const { return !DisplayedPhoto.isEmpty(); }
};
