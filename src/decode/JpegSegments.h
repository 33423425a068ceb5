#pragma once
// Walking the marker segments of a JPEG from its start to the image data,
// for the readers that look at what comes before the picture (the camera's
// orientation, the embedded colour profile). Only the segments' heads are
// read until a visitor asks for a payload.

#include <QByteArray>
#include <QtEndian>

namespace JpegSegments {

// Real files have a few dozen segments before the image data; a file of
// thousands of empty ones is not worth walking to the end.
inline constexpr int MaxSegments = 4096;

// read(at, n) gives up to n bytes at offset at (fewer at the end of the
// file). visit(marker, payloadAt, payloadLength) is called for each segment
// with a length, in file order; it returns false to stop the walk. Returns
// false when the bytes are no JPEG or the walk met a damaged segment.
template <class Reader, class Visitor>
bool Walk(Reader read, Visitor visit)
{
    const QByteArray start = read(0, 2);
    if (start.size() < 2 || uchar(start[0]) != 0xFF || uchar(start[1]) != 0xD8) return false;
    qint64 at = 2;
    for (int segment = 0; segment < MaxSegments; ++segment) {
        const QByteArray head = read(at, 4);
        if (head.size() < 2 || uchar(head[0]) != 0xFF) return false;
        const uchar marker = uchar(head[1]);
        if (marker == 0xFF) {  // fill byte before a marker
            at += 1;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return true;  // image data or end
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (head.size() < 4) return false;
        const int length = qFromBigEndian<quint16>(head.constData() + 2);
        if (length < 2) return false;
        if (!visit(marker, at + 4, qint64(length - 2))) return true;
        at += 2 + length;
    }
    return true;
}

}  // namespace JpegSegments
