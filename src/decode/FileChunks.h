#pragma once
// Walking the pieces of a JPEG, PNG, WebP or ISO base media (HEIF, CR3)
// file for the readers of what a file says about its picture (the camera's
// orientation and data, the embedded colour profile). Only the pieces' heads are read until a visitor asks for
// a piece's data. A reader read(at, n) gives up to n bytes at offset at
// (fewer at the end of the file, none outside it).

#include "decode/ExifSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

namespace FileChunks {

inline auto BytesReader(QByteArrayView bytes)
{
    return [bytes](qint64 at, qint64 n) {
        if (at < 0 || n < 0 || at >= bytes.size()) return QByteArray();
        return bytes.sliced(at, std::min(n, bytes.size() - at)).toByteArray();
    };
}

// A file opened by its native name (a card's CP932 names are no UTF-8);
// the source must outlive the reader.
inline auto SourceReader(const ExifSource& source)
{
    return [&source](qint64 at, qint64 n) {
        if (at < 0 || n < 0 || at >= source.Size()) return QByteArray();
        QByteArray bytes;
        return source.Read(at, std::min(n, source.Size() - at), bytes) ? bytes : QByteArray();
    };
}

// What the first 12 bytes of a file say it is.
inline bool IsJpeg(QByteArrayView head) { return head.startsWith("\xFF\xD8"); }
inline bool IsPng(QByteArrayView head) { return head.startsWith("\x89PNG\r\n\x1a\n"); }
inline bool IsWebp(QByteArrayView head)
{
    return head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP";
}

// Real files have a few dozen segments before the image data; a file of
// thousands of empty ones is not worth walking to the end.
inline constexpr int MaxSegments = 4096;

// The marker segments of a JPEG up to its image data: visit(marker,
// payloadAt, payloadLength) for each segment with a length, in file order;
// it returns false to stop the walk. Returns false when the bytes are no
// JPEG or the walk met a damaged segment.
template <class Reader, class Visitor>
bool WalkJpeg(Reader read, Visitor visit)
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

// The chunks of a PNG up to IEND (a big-endian length, a name, the data and
// a CRC): visit(name, dataAt, size) in file order, false to stop. At most
// `limit` chunks (big PNGs come in thousands of picture chunks).
template <class Reader, class Visitor>
void WalkPng(Reader read, Visitor visit, int limit)
{
    for (qint64 at = 8, chunk = 0; chunk < limit; ++chunk) {
        const QByteArray head = read(at, 8);
        if (head.size() < 8) return;
        const qint64 size = qFromBigEndian<quint32>(head.constData());
        const QByteArray name = head.mid(4);
        if (name == "IEND" || !visit(name, at + 8, size)) return;
        at += 12 + size;
    }
}

// The chunks of a RIFF WebP (a four-letter name, a little-endian size, the
// data padded to an even length): as WalkPng.
template <class Reader, class Visitor>
void WalkWebp(Reader read, Visitor visit, int limit)
{
    for (qint64 at = 12, chunk = 0; chunk < limit; ++chunk) {
        const QByteArray head = read(at, 8);
        if (head.size() < 8) return;
        const qint64 size = qFromLittleEndian<quint32>(head.constData() + 4);
        if (!visit(head.left(4), at + 8, size)) return;
        at += 8 + size + (size & 1);
    }
}

// The boxes of an ISO base media file between offsets from and to (a
// big-endian size, a four-letter type, the body; size 1 = a 64-bit size
// follows, 0 = up to the end): visit(type, bodyAt, endAt) in file order,
// false to stop. A box larger than what holds it ends the walk; at most
// `limit` boxes.
template <class Reader, class Visitor>
void WalkBoxes(Reader read, qint64 from, qint64 to, Visitor visit, int limit)
{
    for (qint64 at = from, box = 0; at + 8 <= to && box < limit; ++box) {
        const QByteArray head = read(at, 16);
        if (head.size() < 8) return;
        qint64 size = qFromBigEndian<quint32>(head.constData());
        qint64 body = at + 8;
        if (size == 1 && head.size() == 16) {
            size = qint64(qFromBigEndian<quint64>(head.constData() + 8));
            body = at + 16;
        } else if (size == 0) {
            size = to - at;
        }
        if (size < body - at || size > to - at) return;
        if (!visit(head.mid(4, 4), body, at + size)) return;
        at += size;
    }
}

}  // namespace FileChunks
