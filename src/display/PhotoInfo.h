#pragma once
// The photo-information panel's texts for one photo: file size and the
// camera data of its Exif block, plus where that block lies in the file for
// the JPEG export. The form copies the texts into its labels.

#include <QByteArrayView>
#include <QString>

class ExifSource;

// Where the Exif block of the photo lies; all 0 when it has none. Read anew
// for every photo, so a photo without Exif never carries another's block.
struct ExifExportPositions {
    int ExifBlockLength = 0;          // APP1 length; the export copies this + 4 bytes
    qint64 ExifOrientationPos = 0;    // type field of the IFD0 Orientation entry
    qint64 ExifWidthPos = 0;          // type field of PixelXDimension
    qint64 ExifHeightPos = 0;         // type field of PixelYDimension

    bool operator==(const ExifExportPositions&) const = default;
};

struct PhotoInfo {
    QString FileSizeLbl;              // "[2730KB]", right-aligned in the panel
    QString HidukeLbl, TimeLbl;       // "01/06/28", "15:30:12"
    bool HasShootingDate = false;     // FileNameLbl narrows to make room for the date
    QString CameraLbl, CameraHint;    // "FinPix40i [v1.00]"
    QString MakerLbl, MakerHint;      // "(FujiFilm)"; empty without a Make tag
    QString SatsueiLbl;               // "F9.5 1/1000 ISO200"
    QString StrobeLbl;                // "★" when the flash fired, right after SatsueiLbl
    QString SatsueiLbl2;              // "(+0.3EV) 5.6mm Soft"
    ExifExportPositions Export;
    // The file cannot be opened (missing, not a regular file): the entry is
    // marked unreadable and the open ends with the read-error message. A
    // damaged Exif block is no such error: the texts read before the damage
    // are kept.
    bool Unreadable = false;
};

// Reads the photo at path (for a .kvo file the caller passes its base photo).
// The extension decides the format: .jpg/.jpe/.jpeg read the Exif APP1
// segment that directly follows the start marker, .tif/.tiff and the RAWs
// built as TIFF the file itself, .raf and .cr3 where RawExif finds their
// camera block, anything else only the file size.
PhotoInfo ReadPhotoInfo(const QString& photoPath);
// The same for a file's bytes already in memory; fileName gives the extension.
PhotoInfo ReadPhotoInfoData(QByteArrayView fileBytes, const QString& fileName);
PhotoInfo ReadPhotoInfoFrom(const ExifSource& file, const QString& fileName);
