/*
 * Converts between the viewer's stored slideshow settings and the dialog's SlideChoices, and keeps
 * every value in range both ways. ChoicesFrom reads the state when the dialog opens, clamping
 * indices and replacing values the dialog cannot show with a default. Commit checks the typed free
 * time first and writes back only when that text is valid. Sharpness is stored as a level but
 * shown as a box index, so both directions go through one seven-entry table.
 */
#include "slideshow/SlideOptions.h"

#include "app/ViewerState.h"

#include <algorithm>
#include <array>

namespace SlideOptions {

namespace {

// Indices 0..5 hold levels and index 6 holds 0 for "none". SharpIndexOf searches only the first
// six entries, so level 0, or any level not listed, maps to index 6. For example, level 12 gives
// index 4 and level 7 gives index 6.
constexpr std::array<int, 7> sharpLevels{4, 6, 8, 10, 12, 16, 0};

// These are the interval buttons. Any other non-zero interval is not a preset.
bool IsPreset(int seconds) { return seconds == 1 || seconds == 5 || seconds == 10 || seconds == 30 || seconds == 60; }

}  // namespace

// The index is clamped, so -1 gives level 4 and 9 gives 0.
int SharpLevelOf(int index) { return sharpLevels[size_t(std::clamp(index, 0, 6))]; }

int SharpIndexOf(int level)
{
    for (int i = 0; i < 6; ++i)
        if (sharpLevels[size_t(i)] == level) return i;
    return 6;
}

std::optional<int> ParseFreeSeconds(const QString& text)
{
    // Only ASCII digits: toInt would take full-width digits, signs and spaces.
    if (text.isEmpty() || text.size() > 5) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int seconds = text.toInt();
    // "00000" parses to 0 and is refused. "099" gives 99.
    if (seconds < 1 || seconds > MaxFreeSeconds) return std::nullopt;
    return seconds;
}

SlideChoices ChoicesFrom(const ViewerState& s)
{
    SlideChoices c;
    // Start from the first photo only when the cursor stands on the last entry. For example, photo
    // 12 of 12 qualifies, and so does 0 of 0.
    c.StartFromFirst = s.CurrentPhoto == s.PhotoCount;
    c.NextFolder = s.SlideNextFolder != 0;
    c.Repeat = s.SlideRepeat != 0;
    c.Panorama = std::clamp(s.PanoramaMode, 0, 3);
    // Only QualityMode 1 counts as low quality; any other stored value shows as high.
    c.HighQuality = s.QualityMode != 1;
    c.Effect = std::clamp(s.GlobalEffect, 0, 3);
    c.SharpIndex = SharpIndexOf(s.GlobalSharpness);
    c.CommentOn = s.CommentDisplay != 0;
    c.CommentPosition = s.CommentPosition >= 2 && s.CommentPosition <= 4 ? s.CommentPosition : 1;
    // A stored interval that is neither free (0) nor a preset shows as 10, so 20 becomes 10.
    c.Interval = s.SlideIntervalSeconds == 0 || IsPreset(s.SlideIntervalSeconds) ? s.SlideIntervalSeconds : 10;
    // The stored free time fills the text box even when a preset button is chosen.
    c.FreeText = QString::number(s.SlideFreeSeconds);
    c.SlideEffect = s.SlideEffect >= 1 && s.SlideEffect <= 3 ? s.SlideEffect : 0;
    c.StarSandSpeed = std::clamp(s.StarSandSpeed, 0, 4);
    c.PageDirection = std::clamp(s.PageDirection, 0, 3);
    c.PageSpeed = std::clamp(s.PageSpeed, 0, 4);
    c.FadeMode = std::clamp(s.FadeMode, 0, 3);
    c.FadeSpeed = std::clamp(s.FadeSpeed, 0, 4);
    return c;
}

bool Commit(const SlideChoices& c, ViewerState& s)
{
    // The free time is checked whichever time button is chosen.
    const std::optional<int> free = ParseFreeSeconds(c.FreeText);
    // The text is checked before any field is written, so a refused commit leaves the state
    // untouched.
    if (!free) return false;
    s.SlideFreeSeconds = *free;
    s.SlideNextFolder = c.NextFolder ? 1 : 0;
    s.SlideRepeat = c.Repeat ? 1 : 0;
    s.PanoramaMode = std::clamp(c.Panorama, 0, 3);
    s.QualityMode = c.HighQuality ? 0 : 1;
    s.GlobalEffect = std::clamp(c.Effect, 0, 3);
    s.GlobalSharpness = SharpLevelOf(c.SharpIndex);
    s.CommentDisplay = c.CommentOn ? 1 : 0;
    s.CommentPosition = std::clamp(c.CommentPosition, 1, 4);
    s.SlideIntervalSeconds = c.Interval == 0 || IsPreset(c.Interval) ? c.Interval : 10;
    s.SlideEffect = std::clamp(c.SlideEffect, 0, 3);
    // The five speed and direction values are written as given. ChoicesFrom clamps them the next
    // time the dialog opens.
    s.StarSandSpeed = c.StarSandSpeed;
    s.PageDirection = c.PageDirection;
    s.PageSpeed = c.PageSpeed;
    s.FadeMode = c.FadeMode;
    s.FadeSpeed = c.FadeSpeed;
    return true;
}

}  // namespace SlideOptions
