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

}  // namespace ExifTestBytes
