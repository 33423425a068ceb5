#pragma once
// The choices of the slideshow dialog, read from the settings when it opens
// and written back when a run is started. The dialog only shows and edits
// a SlideChoices; the rules live here.

#include <QString>
#include <optional>

struct ViewerState;

struct SlideChoices {
    bool StartFromFirst = false;   // "最初から" (else "カーソル位置から")
    bool NextFolder = true;
    bool Repeat = false;
    int Panorama = 0;              // 0..3
    bool HighQuality = true;
    int Effect = 0;                // colour effect 0..3
    int SharpIndex = 4;            // 0..6 of the sharpness box
    bool CommentOn = true;
    int CommentPosition = 1;       // 1 below, 2 above, 3 left, 4 right
    int Interval = 5;              // 1, 5, 10, 30, 60 or 0 for the free time
    QString FreeText;              // the free time as typed
    int SlideEffect = 2;           // 0 none, 1 star sand, 2 page turn, 3 fade
    int StarSandSpeed = 2, PageDirection = 0, PageSpeed = 3, FadeMode = 0, FadeSpeed = 2;
};

namespace SlideOptions {

inline constexpr int MaxFreeSeconds = 99999;

// Sharpness levels of the box, strongest first; the last entry is "なし".
int SharpLevelOf(int index);
int SharpIndexOf(int level);

// The free display time typed in the dialog: whole seconds 1..99999 in
// ASCII digits, else nothing.
std::optional<int> ParseFreeSeconds(const QString& text);

// What the dialog shows when it opens.
SlideChoices ChoicesFrom(const ViewerState& state);

// Takes the choices over into the state (the caller writes the settings
// file). False, with nothing changed, when the free time is not valid.
bool Commit(const SlideChoices& choices, ViewerState& state);

}  // namespace SlideOptions
