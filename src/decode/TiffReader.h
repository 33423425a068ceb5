#pragma once
// Our own reader of uncompressed TIFF files: 8-bit chunky RGB, the first IFD
// at offset 8, rows split evenly over the strips. It reads only
// Compression, ImageWidth, ImageLength and StripOffsets; every other tag is
// taken as the usual value. Sizes and offsets are checked against the file,
// so a damaged header is a read error, never a crash or a huge allocation.

#include "platform/Dib.h"

#include <QByteArray>
#include <QString>

namespace TiffReader {

enum class Result {
    Decoded,     // out holds the picture
    Compressed,  // Compression is not 1: refused
    NoStrips,    // no StripOffsets entry: another decoder may try the file
    Damaged,     // sizes or offsets do not fit the file, or it cannot be read
};

Result Read(const QString& path, Dib& out);
Result ReadData(const QByteArray& data, Dib& out);

}  // namespace TiffReader
