#pragma once
// Saving the displayed picture as a new JPEG or BMP file: the file name
// proposed, the camera's Exif block carried over and patched to the new
// picture, and a write that replaces the chosen file only once the new one
// is complete.

#include "display/PhotoInfo.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QString>

namespace ExportImage {

// The largest Exif segment copied (with the start marker and the segment
// header it is at most 1,000,000 bytes).
inline constexpr qint64 MaxCopiedBytes = 1'000'000;

// "photo_s.jpg" / "photo_S.BMP" for the displayed photo (a Kvo file's base photo).
QString ProposedName(const QString& displayedPhoto, bool bmp, bool upperCase);
QString DialogTitle(const QString& proposedName, bool wholePhoto);
// "画質８→", "画質10→".
QString QualityLabel(int step);
inline int JpegQuality(int step) { return 50 + 5 * step; }

// The start of the saved JPEG: the photo's start marker and Exif segment,
// patched in the block's own byte order (Orientation 1, the saved width and
// height), or just the start marker when the block is missing, too long, or
// does not hold together (a length past the end of the file, an entry
// outside the block). Sizes above 65535 are not written: the two size
// entries then carry no value rather than a wrong one.
QByteArray ExifHeader(const QByteArray& photoStart, const ExifExportPositions& positions, int width,
                      int height);
// Reads the start of the photo file and builds the header from it.
QByteArray ExifHeaderFromFile(const QString& photoPath, const ExifExportPositions& positions, int width,
                              int height);

// The JPEG file: header, then the encoded picture after its own start marker.
QByteArray JpegFileBytes(const Dib& picture, int quality, const QByteArray& header);
// The same for a picture still to be sharpened at level: a second thread
// sharpens rows just ahead of the encoder, so the two run together. The
// picture is left sharpened.
QByteArray SharpenedJpegFileBytes(Dib& picture, int level, int quality, const QByteArray& header);

// Writes bytes to path through a temporary file in the same folder, renamed
// over path only when complete; the old file survives any failure. error
// gets the reason.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The failure message, naming the file.
QStringList SaveFailedLines(const QString& path);

}  // namespace ExportImage
