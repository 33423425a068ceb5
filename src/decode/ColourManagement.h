#pragma once
// Colours as the camera meant them: a decoded picture whose file declares a
// colour space other than sRGB is converted, once and right after decoding,
// to the display's profile (sRGB unless the desktop publishes one), with
// perceptual intent. Everything that shows or saves pixels works on the
// converted picture. An untagged or sRGB photo is left exactly as decoded.

#include "decode/EmbeddedColour.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QRect>
#include <QString>

namespace ColourManagement {

// On by default; off leaves every picture as decoded.
void SetEnabled(bool enabled);
bool Enabled();
// The display's ICC profile; empty for sRGB.
void SetDisplayProfile(const QByteArray& icc);

// Converts the picture just decoded from path when colour management is on
// and the file declares a colour space the display does not share. True
// when the pixels were changed.
bool ToDisplay(const QString& path, Dib& picture);
// The same for a declaration already read (no setting consulted).
bool Convert(const EmbeddedColour& colour, Dib& picture);
// A picture of the photo at path as shown (converted to a display profile
// that is not sRGB) back to sRGB, for a file written for others. True when
// the pixels were changed; pictures the display did not convert stay. With
// an area, only the pixels inside it (one pane of several photos).
bool ToSrgbForSaving(const QString& path, Dib& picture, const QRect& area = {});

// Which conversion the pictures get: 0 while colour management is off,
// else a number that changes with the display profile. Pictures kept for
// later (thumbnails, photos decoded ahead) are valid under theirs only.
quint32 Generation();

}  // namespace ColourManagement
