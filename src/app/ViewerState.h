#pragma once
// The state the whole viewer shares: the photo list of the current folder,
// the folder selection, the display modes, the displayed photo and its edits.
// One object, owned by the main window; every subsystem reads and changes it.

#include "app/Settings.h"
#include "platform/Dib.h"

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

struct ViewerState : Settings, PhotoEditState {
    static constexpr int MaxPhotos = 10000;
    static constexpr int DefaultZoomPixelLimit = 50'000'000;
    static constexpr int EnlargementAreaLimit = 1'392'640;

    ViewerState() : PhotoList(MaxPhotos + 1) {}

    // Program folders.
    QString ProgramFolder, TempFolder, ThumbnailFolder;
    QString DesktopFolder, DocumentsFolder, PicturesFolder;
    QString ProgramsFolder, AllUsersProgramsFolder;

    // Photo list and folder selection.
    std::vector<PhotoEntry> PhotoList;  // 1-based
    int PhotoCount = 0;
    int CurrentPhoto = 0;
    QString CurrentFolder;
    int PhotoFolderNo = 1;              // 1..3 photo folder, 0 another folder
    std::array<QString, 4> FolderLastPath;
    std::array<int, 4> FolderPositions{0, 1, 1, 1};
    QString OtherFolderPath;

    // Display modes that are not persisted.
    int PanoramaMode = 0;
    bool WideMode = false;

    // Displayed photo (the edit state is the PhotoEditState base).
    bool PhotoEdited = false;
    int ImageWidth = 0, ImageHeight = 0;
    std::array<PhotoEditState, 5> PaneState;  // panes 1..4
    int PaneCount = 1;

    // Zoom.
    bool ZoomActive = false;
    double ZoomScale = 1.0;
    int ZoomPercent = 100;
    int ZoomFocusX = 0, ZoomFocusY = 0;
    int ZoomPixelLimit = DefaultZoomPixelLimit;

    // View area.
    int ViewWidth = 800, ViewHeight = 600;

    // Run-time flags.
    bool CommandsEnabled = true;
    bool FirstRun = false;
    bool StartupDone = false;
    QString StartupPhotoPath;
    bool FolderWatchActive = false;
    bool IgnoreNextFolderChange = false;
    bool UnzipAvailable = true;
    bool SlideshowRunning = false;
    bool FullScreenActive = false;
    bool AdjustPreviewActive = false;

    // Bitmaps of the display pipeline, created once and reused.
    Dib SourceImage, FrameImage, WorkImage, StretchImage, MaskImage, EdgeImage, AdjustImage;

    bool PhotoDisplayed() const { return !DisplayedPhoto.isEmpty(); }
};
