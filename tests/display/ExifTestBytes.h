#pragma once
// Helpers of the Exif reader tests: camera JPEGs built through the real
// encoder, bare TIFF structures and numbers in either byte order.

#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"

#include <QByteArray>
#include <QtEndian>

namespace ExifTestBytes {

using Ifd = ExifBuilder::Ifd;
using Order = ExifBuilder::Order;

inline QByteArray U16(Order order, quint16 v)
{
    char b[2];
    order == Order::Intel ? qToLittleEndian(v, b) : qToBigEndian(v, b);
    return QByteArray(b, 2);
}

inline QByteArray U32(Order order, quint32 v)
{
    char b[4];
    order == Order::Intel ? qToLittleEndian(v, b) : qToBigEndian(v, b);
    return QByteArray(b, 4);
}

inline quint16 ReadU16(Order order, const QByteArray& bytes, qint64 at)
{
    const char* p = bytes.constData() + at;
    return order == Order::Intel ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
}

// A small real JPEG whose APP1 Exif segment directly follows the start marker.
inline QByteArray CameraJpeg(const ExifBuilder& exif)
{
    return JpegCodec::Encode(SyntheticPhoto(32, 24), 85, exif.App1Payload());
}

// The TIFF structure alone (the payload without "Exif\0\0"), as in a .tif file.
inline QByteArray TiffBytes(const ExifBuilder& exif) { return exif.App1Payload().mid(6); }

// A TIFF structure whose first IFD lies where libtiff puts it, after the
// picture data (0xFF bytes that read as a huge entry count): Make "NIKON"
// and, in the Exif IFD, ISO 400.
inline QByteArray TiffWithIfdAt(Order order, quint32 ifdAt)
{
    const bool intel = order == Order::Intel;
    QByteArray b = QByteArray(intel ? "II" : "MM") + U16(order, 42) + U32(order, ifdAt);
    b += QByteArray("NIKON\0", 6);  // at 8
    b += QByteArray(qsizetype(ifdAt) - b.size(), '\xFF');
    const quint32 exifAt = ifdAt + 2 + 2 * 12 + 4;
    b += U16(order, 2);
    b += U16(order, ExifBuilder::Make) + U16(order, 2) + U32(order, 6) + U32(order, 8);
    b += U16(order, ExifBuilder::ExifPointer) + U16(order, 4) + U32(order, 1) + U32(order, exifAt);
    b += U32(order, 0);
    b += U16(order, 1) + U16(order, ExifBuilder::IsoSpeed) + U16(order, 3) + U32(order, 1) + U16(order, 400) +
         U16(order, 0) + U32(order, 0);
    return b;
}

}  // namespace ExifTestBytes
