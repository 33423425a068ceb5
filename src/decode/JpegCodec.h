#pragma once
// JPEG decoding and encoding through libjpeg, straight into and out of Dib
// rows (B,G,R). A damaged or truncated file gives false and an error text;
// it never ends the program.

#include "platform/Dib.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace JpegCodec {

// Decodes at 1/scaleDenom of the full size (1, 2 or 4). fastDct = false is the
// best quality (accurate integer DCT, smooth chroma upsampling) used for the
// view; true is the fast setting used for thumbnails. Grayscale and CMYK/YCCK
// files come out as B,G,R. Pictures above Dib::MaxPixels are refused before
// anything is allocated. On failure out is left empty.
bool Decode(const QString& path, Dib& out, int scaleDenom = 1, bool fastDct = false,
            QString* error = nullptr);
bool DecodeData(const QByteArray& data, Dib& out, int scaleDenom = 1, bool fastDct = false,
                QString* error = nullptr);

// Reads only the header: the full-size width and height.
bool ReadSize(const QString& path, int& width, int& height);

// A baseline JPEG of the picture at quality 1..100. A non-empty
// exifApp1Payload (starting "Exif\0\0", at most 65533 bytes) is written as
// the APP1 segment right after SOI, in place of the JFIF header, as cameras
// do. Returns an empty array on failure (empty picture, payload too large).
// beforeRow(y), when given, is called before row y is read: a picture still
// being finished on another thread can be encoded as its rows become final.
using RowGate = std::function<void(int y)>;
QByteArray Encode(const Dib& image, int quality, const QByteArray& exifApp1Payload = {},
                  const RowGate& beforeRow = {});
// Encode, written atomically (the old file stays whole if writing fails).
bool EncodeToFile(const QString& path, const Dib& image, int quality,
                  const QByteArray& exifApp1Payload = {});

}  // namespace JpegCodec
