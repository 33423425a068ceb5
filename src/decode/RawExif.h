#pragma once
// Where the camera block lies in the RAW files that are not built as a TIFF
// of their own: a Fujifilm RAF keeps it in the Exif segment of its embedded
// JPEG, a Canon CR3 in two TIFF structures inside its movie box (IFD0 in
// CMT1, the Exif IFD in CMT2). Only offsets are found here; ExifReader reads
// the tags. Every offset is checked against the file: a damaged file gives
// -1, never a read outside it.

#include "decode/ExifSource.h"

namespace RawExif {

// The TIFF header of the RAF's Exif block; -1 when the file is no RAF or
// its JPEG holds no Exif segment.
qint64 RafTiffBase(const ExifSource& file);

struct Cr3Blocks {
    qint64 Ifd0 = -1;     // TIFF structure whose first IFD is IFD0
    qint64 ExifIfd = -1;  // TIFF structure whose first IFD is the Exif IFD
};
Cr3Blocks Cr3TiffBases(const ExifSource& file);

}  // namespace RawExif
