#pragma once
// Builds the bytes of photo files with an Exif shooting date: a JPEG start
// marker followed by an Exif APP1 segment, or a bare TIFF header. Shared by
// the photo list tests and its benchmark.

#include <QByteArray>
#include <QtEndian>

struct ExifLayout {
    QByteArray dateTimeOriginal = "2020:01:02 03:04:05";  // empty = no date tag
    bool littleEndian = true;
    bool dateInFirstIfd = false;   // the tag in IFD0 instead of the Exif IFD
    int padding = 0;               // bytes between the IFDs and the date text
};

class ExifBytes {
public:
    // The TIFF block: header, IFD0 (with the Exif IFD pointer), Exif IFD, date.
    static QByteArray Tiff(const ExifLayout& layout)
    {
        ExifBytes b(layout.littleEndian);
        const bool hasDate = !layout.dateTimeOriginal.isEmpty();
        const quint32 exifIfd = 8 + 2 + 2 * 12 + 4;
        const quint32 dateAt = exifIfd + 2 + 12 + 4 + quint32(layout.padding);
        b.bytes_ += layout.littleEndian ? "II" : "MM";
        b.u16(42);
        b.u32(8);
        b.u16(2);  // IFD0: Orientation, Exif IFD pointer
        b.entry(274, 3, 1, layout.littleEndian ? 1 : 1u << 16);
        b.entry(34665, 4, 1, exifIfd);
        b.u32(0);
        b.u16(1);  // Exif IFD: DateTimeOriginal, or a harmless tag
        if (hasDate && !layout.dateInFirstIfd)
            b.entry(36867, 2, 20, dateAt);
        else
            b.entry(37510, 7, 0, 0);
        b.u32(0);
        b.bytes_.append(layout.padding, '\0');
        b.bytes_ += layout.dateTimeOriginal;
        b.bytes_.append('\0');
        if (hasDate && layout.dateInFirstIfd) b.patchFirstIfdDate(dateAt);
        return b.bytes_;
    }

    // SOI, APP1 "Exif\0\0" + TIFF block, EOI.
    static QByteArray Jpeg(const ExifLayout& layout = {})
    {
        const QByteArray tiff = Tiff(layout);
        QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
        const int length = 2 + 6 + int(tiff.size());
        jpeg.append(char(length >> 8)).append(char(length & 0xFF));
        jpeg.append("Exif\0\0", 6).append(tiff).append("\xFF\xD9", 2);
        return jpeg;
    }

    // A JFIF file: APP0 first, then the same Exif APP1 later.
    static QByteArray JfifFirst(const ExifLayout& layout = {})
    {
        QByteArray app0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
        return Jpeg(layout).insert(2, app0);
    }

private:
    explicit ExifBytes(bool littleEndian) : le_(littleEndian) {}
    void u16(quint16 v)
    {
        char b[2];
        le_ ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        bytes_.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        le_ ? qToLittleEndian(v, b) : qToBigEndian(v, b);
        bytes_.append(b, 4);
    }
    void entry(quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    }
    // Turns IFD0's first entry (Orientation) into the DateTimeOriginal tag.
    void patchFirstIfdDate(quint32 dateAt)
    {
        QByteArray saved = bytes_;
        bytes_ = saved.left(10);
        entry(36867, 2, 20, dateAt);
        bytes_ += saved.mid(22);
    }

    bool le_;
    QByteArray bytes_;
};
