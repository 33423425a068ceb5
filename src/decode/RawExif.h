#pragma once
// Where the camera block lies in the RAW files that are not built as a TIFF
// of their own: a Fujifilm RAF keeps it in the Exif segment of its embedded
// JPEG, a Canon CR3 in two TIFF structures inside its movie box (IFD0 in
// CMT1, the Exif IFD in CMT2). Only offsets are found here; ExifReader reads
// the tags. Every offset is checked against the file: a damaged file gives
// -1, never a read outside it.

#include "decode/ExifSource.h"

namespace RawExif {

// Where a camera RAW keeps its camera block, by the file's extension (lower
// case, with its dot): as a TIFF does (ORF and RW2/RWL too, under a magic
// number of their own in place of 42), in a RAF's JPEG, in a CR3's boxes.
enum class Layout { NotRaw, Tiff, Raf, Cr3 };
Layout LayoutOf(const QString& extension);

// The TIFF header of the RAF's Exif block; -1 when the file is no RAF or
// its JPEG holds no Exif segment.
qint64 RafTiffBase(const ExifSource& file);

struct Cr3Blocks {
    qint64 Ifd0 = -1;     // TIFF structure whose first IFD is IFD0
    qint64 ExifIfd = -1;  // TIFF structure whose first IFD is the Exif IFD
};
Cr3Blocks Cr3TiffBases(const ExifSource& file);

}  // namespace RawExif
