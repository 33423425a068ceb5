#pragma once
// Our own Exif reader: walks IFD0 and the Exif IFD of a TIFF structure and
// turns the tags the information panel shows into its texts (and notes the
// colour space the camera declared). It also notes
// where three entries lie, so that the JPEG export can patch its copy of the
// block. Every read is checked against the file; an IFD is walked once, so a
// damaged or self-referencing block ends the walk instead of looping.

#include "decode/ExifSource.h"

#include <QString>

struct ExifTags {
    QString Model;        // shortened
    QString Firmware;     // " [v1.00]" or empty
    bool HasMake = false;
    QString Maker;        // normalised
    bool HasDate = false;
    QString Date, Time;   // "01/06/28", "15:30:12"
    QString Aperture, Exposure, Iso, Flash, Bias, FocalLength, Sharpness;
    // ColorSpace of the Exif IFD (1 sRGB, 0xFFFF uncalibrated; 0 absent) and
    // the InteroperabilityIndex ("R98" sRGB, "R03" Adobe RGB).
    quint16 ColourSpace = 0;
    QByteArray InteropIndex;
    // File offsets of the type fields of Orientation (IFD0) and
    // PixelXDimension / PixelYDimension (Exif IFD); 0 when absent.
    qint64 OrientationPos = 0, WidthPos = 0, HeightPos = 0;
};

namespace ExifReader {

// One read of a value never takes more than this (the size of the shared
// read buffer); a longer text is left out.
constexpr qint64 ReadLimit = 1'000'000;

// Walks the TIFF structure starting at file offset base. False on a read
// error (a header, IFD, entry or value past the end of the file); tags then
// holds whatever was read before.
bool ReadTags(const ExifSource& source, qint64 base, ExifTags& tags);
// The same for a TIFF structure whose first IFD holds the Exif IFD's tags
// (a CR3 keeps its Exif IFD so, apart from IFD0).
bool ReadExifIfdTags(const ExifSource& source, qint64 base, ExifTags& tags);

}  // namespace ExifReader
