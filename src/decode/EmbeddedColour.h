#pragma once
// The colour space a photo file declares, read from its own metadata without
// decoding the picture: an embedded ICC profile (JPEG APP2 in pieces, PNG
// iCCP, TIFF tag 34675, WebP ICCP, HEIF colr), or what stands in for one
// (a PNG's gAMA and cHRM, a HEIF's coded primaries, a camera's Exif
// ColorSpace "uncalibrated" with interoperability index R03 = Adobe RGB).
// A JPEG XL's is the profile libjxl gives for the pixels the plug-in
// receives: none for a picture libjxl turns into sRGB itself.
// A file that declares sRGB, or nothing, declares nothing here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

struct EmbeddedColour {
    QByteArray Icc;  // an ICC profile, whole
    bool AdobeRgb = false;
    bool DisplayP3 = false;  // coded primaries of P3 with the sRGB curve
    // A PNG's gamma (the file's gAMA / 100000) and chromaticities (white,
    // red, green, blue as x, y), both present or Gamma 0.
    double Gamma = 0;
    std::array<double, 8> Chromaticities{};

    bool Declared() const { return !Icc.isEmpty() || AdobeRgb || DisplayP3 || Gamma > 0; }
};

namespace EmbeddedColours {

// By the file's content, not its name.
EmbeddedColour Of(const QString& path);
EmbeddedColour OfData(QByteArrayView bytes);

}  // namespace EmbeddedColours
