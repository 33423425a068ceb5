#pragma once
// Where the camera block lies in the RAW files that are not built as a TIFF
// of their own: a Fujifilm RAF keeps it in the Exif segment of its embedded
// JPEG, a Canon CR3 in two TIFF structures inside its movie box (IFD0 in
// CMT1, the Exif IFD in CMT2). Only offsets are found here; ExifReader reads
// the tags. Every offset is checked against the file: a damaged file gives
// -1, never a read outside it.

#include "decode/ExifSource.h"

namespace RawExif {

// Whether files of this extension (lower case, with its dot) are camera
// RAWs: the photographer's originals, shown through the RAW plug-in.
bool IsCameraRaw(const QString& extension);

// Where a camera RAW keeps its camera block, by the file's extension (lower
// case, with its dot): as a TIFF does (ORF too, under a magic number of its
// own in place of 42), in a RAF's JPEG, in a CR3's boxes; an RW2/RWL in the
// JPEG it embeds, or where a TIFF does when it embeds none.
enum class Layout { NotRaw, Tiff, Raf, Cr3, Rw2 };
Layout LayoutOf(const QString& extension);

// The TIFF header of the RAF's Exif block; -1 when the file is no RAF or
// its JPEG holds no Exif segment.
qint64 RafTiffBase(const ExifSource& file);

// The TIFF header of the Exif segment of the JPEG an RW2 embeds (tag 0x2E
// of its first IFD); -1 when the file is no RW2 or embeds no such JPEG.
qint64 Rw2TiffBase(const ExifSource& file);

struct Cr3Blocks {
    qint64 Ifd0 = -1;     // TIFF structure whose first IFD is IFD0
    qint64 ExifIfd = -1;  // TIFF structure whose first IFD is the Exif IFD
};
Cr3Blocks Cr3TiffBases(const ExifSource& file);

}  // namespace RawExif
