#include "decode/RawExif.h"

#include "decode/FileChunks.h"

#include <QStringList>
#include <QtEndian>

namespace RawExif {
namespace {

// A file's top level and the movie box hold a few dozen boxes.
constexpr int MaxBoxes = 1024;

// The TIFF header of the Exif segment of a JPEG embedded at jpegAt; -1
// when the JPEG does not lie wholly in the file or holds no Exif segment.
qint64 JpegExifBase(const ExifSource& file, qint64 jpegAt, qint64 jpegLength)
{
    if (jpegAt >= file.Size() || jpegLength > file.Size() - jpegAt) return -1;
    const auto read = FileChunks::SourceReader(file);
    const auto inJpeg = [&](qint64 at, qint64 n) {
        return at < 0 || n < 0 || at >= jpegLength ? QByteArray() : read(jpegAt + at, std::min(n, jpegLength - at));
    };
    qint64 base = -1;
    FileChunks::WalkJpeg(inJpeg, [&](uchar marker, qint64 at, qint64 length) {
        // The segment lies wholly inside the JPEG.
        if (marker != 0xE1 || length < 14 || length > jpegLength - at) return true;
        if (inJpeg(at, 6) != QByteArrayView("Exif\0\0", 6)) return true;
        base = jpegAt + at + 6;
        return false;
    });
    return base;
}

}  // namespace

bool IsCameraRaw(const QString& extension)
{
    static const QStringList raw = {".dng", ".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".orf",
                                    ".raf", ".rw2", ".rwl", ".pef", ".srw", ".x3f", ".3fr", ".erf", ".kdc", ".mrw"};
    return raw.contains(extension);
}

Layout LayoutOf(const QString& extension)
{
    static const QStringList tiff = {".dng", ".cr2", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".pef", ".srw", ".orf"};
    if (tiff.contains(extension)) return Layout::Tiff;
    if (extension == u".rw2" || extension == u".rwl") return Layout::Rw2;
    if (extension == u".raf") return Layout::Raf;
    if (extension == u".cr3") return Layout::Cr3;
    return Layout::NotRaw;
}

qint64 RafTiffBase(const ExifSource& file)
{
    const auto read = FileChunks::SourceReader(file);
    const QByteArray header = read(0, 92);
    if (header.size() < 92 || !header.startsWith("FUJIFILMCCD-RAW")) return -1;
    // The embedded JPEG's offset and length, big-endian, at 84 and 88.
    return JpegExifBase(file, qFromBigEndian<quint32>(header.constData() + 84),
                        qFromBigEndian<quint32>(header.constData() + 88));
}

qint64 Rw2TiffBase(const ExifSource& file)
{
    const auto read = FileChunks::SourceReader(file);
    const QByteArray header = read(0, 8);
    if (header.size() < 8 || !header.startsWith(QByteArrayView("IIU\0", 4))) return -1;
    const qint64 ifd = qFromLittleEndian<quint32>(header.constData() + 4);
    const QByteArray count = read(ifd, 2);
    if (count.size() < 2) return -1;
    const int entries = qFromLittleEndian<quint16>(count.constData());
    const QByteArray table = read(ifd + 2, qint64(entries) * 12);
    // The JPEG from the RAW (tag 0x2E): its offset and length in the entry.
    constexpr quint16 JpegFromRawTag = 0x2E;
    for (int i = 0; i < entries && table.size() == entries * 12; ++i) {
        const char* entry = table.constData() + i * 12;
        if (qFromLittleEndian<quint16>(entry) != JpegFromRawTag) continue;
        return JpegExifBase(file, qFromLittleEndian<quint32>(entry + 8), qFromLittleEndian<quint32>(entry + 4));
    }
    return -1;
}

Cr3Blocks Cr3TiffBases(const ExifSource& file)
{
    // The extended type of the uuid box that holds Canon's metadata.
    static constexpr QByteArrayView CanonUuid("\x85\xc0\xb6\x87\x82\x0f\x11\xe0\x81\x11\xf4\xce\x46\x2b\x6a\x48", 16);
    const auto read = FileChunks::SourceReader(file);
    Cr3Blocks blocks;
    if (read(4, 8) != "ftypcrx ") return blocks;
    qint64 moovBody = -1, moovEnd = -1;
    FileChunks::WalkBoxes(read, 0, file.Size(), [&](const QByteArray& type, qint64 body, qint64 end) {
        if (type != "moov") return true;
        moovBody = body, moovEnd = end;
        return false;
    }, MaxBoxes);
    if (moovBody < 0) return blocks;
    FileChunks::WalkBoxes(read, moovBody, moovEnd, [&](const QByteArray& type, qint64 body, qint64 end) {
        if (type != "uuid" || read(body, 16) != CanonUuid) return true;
        FileChunks::WalkBoxes(read, body + 16, end, [&](const QByteArray& inner, qint64 at, qint64) {
            if (inner == "CMT1") blocks.Ifd0 = at;
            else if (inner == "CMT2") blocks.ExifIfd = at;
            return true;
        }, MaxBoxes);
        return false;
    }, MaxBoxes);
    return blocks;
}

}  // namespace RawExif
