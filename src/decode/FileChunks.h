#pragma once
// Walking the pieces of a JPEG, PNG or WebP file for the readers of what a
// file says about its picture (the camera's orientation, the embedded
// colour profile). Only the pieces' heads are read until a visitor asks for
// a piece's data. A reader read(at, n) gives up to n bytes at offset at
// (fewer at the end of the file, none outside it).

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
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

// The file must stay open while the reader is used.
inline auto FileReader(QFile& file)
{
    return [&file](qint64 at, qint64 n) {
        if (at < 0 || n < 0 || !file.seek(at)) return QByteArray();
        return file.read(n);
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

}  // namespace FileChunks
