/*
 * Builds picture fixtures byte by byte. SyntheticPhoto fills a Dib from per-column and per-row
 * colour curves, a repeating wave tile and seeded noise. ExifBuilder collects tagged entries for
 * IFD0 and the Exif sub-IFD, keeping each list sorted by tag, and App1Payload lays them out as a
 * TIFF structure in the chosen byte order. WithIccProfile splices an APP2 segment into a JPEG.
 * WriteDngWithJpegPreview writes a little-endian TIFF with the JPEG as the first directory's image
 * and a uniform mosaic in a sub-directory.
 */
#include "support/PhotoFixtures.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A small fast generator so that the noise is the same everywhere.
struct Lcg {
    uint32_t state;
    // uint32_t arithmetic wraps modulo 2^32, so the same start state always gives the same
    // sequence on every platform.
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

// Sums outside 0..255 go to the nearest end: 300 becomes 255 and -12 becomes 0.
uint8_t Clamp(int v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

Dib SyntheticPhoto(int width, int height, uint32_t seed)
{
    Dib dib(width, height);
    // A Dib that reports itself empty is returned untouched, before any table is sized.
    if (dib.IsEmpty()) return dib;
    // Separable smooth parts, computed once per column and per row.
    std::vector<int> colR(width), colG(width), colB(width), rowR(height), rowG(height), rowB(height);
    for (int x = 0; x < width; ++x) {
        // t runs from 0 to just below 1 across the width, so the curves follow relative position
        // rather than pixel count.
        const double t = double(x) / width;
        colR[x] = int(90 * t + 30 * std::sin(t * 7.0 + seed));
        colG[x] = int(60 * std::sin(t * 3.1 + 1.0));
        colB[x] = int(70 * (1 - t));
    }
    for (int y = 0; y < height; ++y) {
        const double t = double(y) / height;
        rowR[y] = int(60 * t);
        rowG[y] = int(80 * t + 25 * std::cos(t * 9.0 + seed));
        rowB[y] = int(90 * std::cos(t * 2.0));
    }
    // A soft pattern like foliage or fabric: a 64x64 tile of blended waves.
    int tile[64][64];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile[y][x] = int(18 * std::sin(x * 0.29 + y * 0.11) * std::cos(y * 0.23 - x * 0.07));
    // The multiplier is odd, so distinct seeds give distinct starting states.
    Lcg noise{seed * 2654435761u + 1};
    for (int y = 0; y < height; ++y) {
        uint8_t* p = dib.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // Masking with 63 repeats the tile every 64 pixels. The top four bits of the noise
            // give 0..15, less 8 gives -8..7, added on top of the tile's range of about -18..18.
            const int texture = tile[y & 63][x & 63] + int(noise.Next() >> 28) - 8;
            // Each pixel is three bytes, reached through Row(y). The first byte takes the blue
            // terms and the third the red ones.
            p[0] = Clamp(60 + colB[x] + rowB[y] + texture);
            p[1] = Clamp(70 + colG[x] + rowG[y] + texture);
            p[2] = Clamp(50 + colR[x] + rowR[y] + texture);
        }
    }
    return dib;
}

QByteArray ExifBuilder::U16(uint16_t v) const
{
    QByteArray b(2, '\0');
    // Intel puts the low byte first, so 0x1234 becomes 34 12. Motorola gives 12 34.
    if (order_ == Order::Intel) { b[0] = char(v); b[1] = char(v >> 8); }
    else { b[0] = char(v >> 8); b[1] = char(v); }
    return b;
}

QByteArray ExifBuilder::U32(uint32_t v) const
{
    // Built from two 16-bit halves in the same order, so 0x00010002 in Intel order is 02 00 01 00.
    return order_ == Order::Intel ? U16(uint16_t(v)) + U16(uint16_t(v >> 16))
                                  : U16(uint16_t(v >> 16)) + U16(uint16_t(v));
}

void ExifBuilder::Add(Ifd ifd, Entry entry)
{
    // The stable sort keeps entries with equal tags in the order they were added. Duplicates are
    // not merged.
    auto& entries = ifd == Ifd::Main ? main_ : exif_;
    entries.push_back(std::move(entry));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
}

ExifBuilder& ExifBuilder::Ascii(Ifd ifd, uint16_t tag, const QByteArray& text)
{
    // The count includes the terminating NUL, so "KV" is stored as 3 bytes.
    const QByteArray value = text + '\0';
    Add(ifd, {tag, 2, uint32_t(value.size()), value});
    return *this;
}

ExifBuilder& ExifBuilder::Short(Ifd ifd, uint16_t tag, uint16_t value)
{
    Add(ifd, {tag, 3, 1, U16(value)});
    return *this;
}

ExifBuilder& ExifBuilder::Long(Ifd ifd, uint16_t tag, uint32_t value)
{
    Add(ifd, {tag, 4, 1, U32(value)});
    return *this;
}

ExifBuilder& ExifBuilder::Rational(Ifd ifd, uint16_t tag, uint32_t numerator, uint32_t denominator)
{
    Add(ifd, {tag, 5, 1, U32(numerator) + U32(denominator)});
    return *this;
}

ExifBuilder& ExifBuilder::SRational(Ifd ifd, uint16_t tag, int32_t numerator, int32_t denominator)
{
    // Negative parts are stored as their two's-complement bit patterns.
    Add(ifd, {tag, 10, 1, U32(uint32_t(numerator)) + U32(uint32_t(denominator))});
    return *this;
}

ExifBuilder& ExifBuilder::Raw(Ifd ifd, uint16_t tag, uint16_t type, uint32_t count,
                              const QByteArray& value)
{
    Add(ifd, {tag, type, count, value});
    return *this;
}

// One IFD starting at offset start (from the TIFF header): the entries, the
// next-IFD link, then the values longer than four bytes.
QByteArray ExifBuilder::IfdBytes(const std::vector<Entry>& entries, uint32_t start,
                                 uint32_t next) const
{
    // Each entry is 12 bytes. dataStart is where the out-of-line values begin: 5 entries at offset
    // 8 put it at 8 + 2 + 60 + 4 = 74.
    QByteArray head = U16(uint16_t(entries.size())), data;
    const uint32_t dataStart = start + 2 + 12 * uint32_t(entries.size()) + 4;
    for (const Entry& e : entries) {
        head += U16(e.tag) + U16(e.type) + U32(e.count);
        if (e.value.size() <= 4) {
            // Values of up to four bytes sit in the entry itself, padded with zeros to four.
            head += e.value + QByteArray(4 - e.value.size(), '\0');
        } else {
            // Offsets count from the TIFF header, not from the start of the APP1 payload.
            head += U32(dataStart + uint32_t(data.size()));
            data += e.value;
            if (data.size() % 2) data += '\0';  // values start on word boundaries
        }
    }
    return head + U32(next) + data;
}

QByteArray ExifBuilder::App1Payload() const
{
    // The four-byte order mark and the offset 8 make up the 8-byte header, so IFD0 starts right
    // after it.
    QByteArray tiff = order_ == Order::Intel ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    tiff += U32(8);
    std::vector<Entry> main = main_;
    if (!exif_.empty()) {
        // The pointer's value depends on IFD0's size, which the pointer does not change.
        main.push_back({ExifPointer, 4, 1, U32(0)});
        std::stable_sort(main.begin(), main.end(),
                         [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        // A dry run with a zero pointer measures IFD0. With five entries and 30 bytes of
        // out-of-line values it is 2 + 60 + 4 + 30 = 96 bytes, so the Exif IFD starts at 104.
        const uint32_t exifStart = 8 + uint32_t(IfdBytes(main, 8, 0).size());
        for (Entry& e : main)
            if (e.tag == ExifPointer) e.value = U32(exifStart);
        tiff += IfdBytes(main, 8, 0);
        // Both IFDs end with a zero next link, so no IFD1 follows.
        tiff += IfdBytes(exif_, exifStart, 0);
    } else {
        // Without Exif entries, no pointer tag is added.
        tiff += IfdBytes(main, 8, 0);
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

ExifBuilder ExifBuilder::Camera(Order order, uint16_t orientation)
{
    // Orientation is the only value the caller picks. DateTime and DateTimeOriginal carry the same
    // string.
    ExifBuilder b(order);
    b.Ascii(Ifd::Main, Make, "KUVO OPTICAL")
        .Ascii(Ifd::Main, Model, "KV-2400 DIGITAL")
        .Short(Ifd::Main, Orientation, orientation)
        .Ascii(Ifd::Main, DateTime, "2024:05:18 10:21:07")
        .Rational(Ifd::Exif, ExposureTime, 1, 125)
        .Rational(Ifd::Exif, FNumber, 56, 10)
        .Short(Ifd::Exif, IsoSpeed, 200)
        .Ascii(Ifd::Exif, DateTimeOriginal, "2024:05:18 10:21:07")
        .Short(Ifd::Exif, Flash, 0)
        .Rational(Ifd::Exif, FocalLength, 350, 10);
    return b;
}

QByteArray WithIccProfile(const QByteArray& jpeg, const QByteArray& icc)
{
    const QByteArray payload = QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc;
    // The segment length is big-endian and counts its own two bytes but not the marker: a 100-byte
    // payload gives 00 66.
    const char length[2] = {char((payload.size() + 2) >> 8), char((payload.size() + 2) & 0xFF)};
    QByteArray tagged = jpeg;
    // Offset 2 is just past the JPEG's start-of-image marker.
    tagged.insert(2, QByteArray("\xFF\xE2", 2) + QByteArray(length, 2) + payload);
    return tagged;
}

namespace {

// A little-endian TIFF directory: entries sorted by tag, values longer than
// four bytes placed after the directory.
class TiffDirectory {
public:
    void Add(uint16_t tag, uint16_t type, uint32_t count, QByteArray value)
    {
        entries_.push_back({tag, type, count, std::move(value)});
    }
    void AddLong(uint16_t tag, uint32_t v) { Add(tag, 4, 1, Le(v, 4)); }
    void AddShort(uint16_t tag, uint16_t v) { Add(tag, 3, 1, Le(v, 2)); }
    // The count includes the NUL, which is also copied into the value.
    void AddText(uint16_t tag, const char* text) { Add(tag, 2, uint32_t(std::strlen(text) + 1), QByteArray(text, qsizetype(std::strlen(text) + 1))); }
    // The directory written at `at`, pointing to `next`.
    QByteArray Bytes(uint32_t at, uint32_t next) const
    {
        QByteArray dir = Le(uint32_t(entries_.size()), 2), data;
        // Same layout as ExifBuilder's IFDs, but always little-endian: entries, next link, then
        // values longer than four bytes.
        uint32_t dataAt = at + 2 + uint32_t(entries_.size()) * 12 + 4;
        for (const Entry& e : entries_) {
            dir += Le(e.tag, 2) + Le(e.type, 2) + Le(e.count, 4);
            if (e.value.size() <= 4) {
                // leftJustified pads short values with zeros to four bytes and never cuts them.
                dir += e.value.leftJustified(4, '\0');
            } else {
                dir += Le(dataAt + uint32_t(data.size()), 4);
                data += e.value;
                if (data.size() % 2) data += '\0';
            }
        }
        return dir + Le(next, 4) + data;
    }
    static QByteArray Le(uint32_t v, int bytes)
    {
        QByteArray out;
        // The low byte is emitted first, so Le(0x0102, 2) is 02 01.
        for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
        return out;
    }

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        QByteArray value;
    };
    std::vector<Entry> entries_;
};

}  // namespace

bool WriteDngWithJpegPreview(const QString& path, const QByteArray& jpeg, int width, int height, int orientation,
                             int sensorWidth, int sensorHeight)
{
    // By default no bigger than the preview: it is the one shown.
    const int small = std::min({256, width, height});
    const uint32_t sensorW = uint32_t(sensorWidth > 0 ? sensorWidth : small);
    const uint32_t sensorH = uint32_t(sensorHeight > 0 ? sensorHeight : small);
    // Two bytes per sensor sample, every byte 0x40, so 256x256 takes 131072 bytes.
    const QByteArray mosaic(qsizetype(sensorW) * sensorH * 2, char(0x40));
    // The JPEG follows the 8-byte header directly. An odd-sized JPEG gets one pad byte: 1001 bytes
    // put the mosaic at 8 + 1001 + 1 = 1010.
    const uint32_t jpegAt = 8, mosaicAt = jpegAt + uint32_t(jpeg.size() + jpeg.size() % 2);
    // The first directory comes after both blobs, so the header points forward to it.
    const uint32_t firstAt = mosaicAt + uint32_t(mosaic.size());
    TiffDirectory sensor;
    sensor.AddLong(254, 0);
    sensor.AddLong(256, sensorW);
    sensor.AddLong(257, sensorH);
    sensor.AddShort(258, 16);
    sensor.AddShort(259, 1);
    sensor.AddShort(262, 32803);  // colour filter array
    sensor.AddLong(273, mosaicAt);
    sensor.AddShort(277, 1);
    sensor.AddLong(278, sensorH);
    sensor.AddLong(279, uint32_t(mosaic.size()));
    sensor.Add(33421, 3, 2, TiffDirectory::Le(2, 2) + TiffDirectory::Le(2, 2));
    sensor.Add(33422, 1, 4, QByteArray("\0\1\1\2", 4));
    // A lambda, because the first directory must hold the sub-directory's offset, and that offset
    // depends on the first directory's own size.
    auto preview = [&](uint32_t sensorAt) {
        TiffDirectory d;
        d.AddLong(254, 1);
        d.AddLong(256, uint32_t(width));
        d.AddLong(257, uint32_t(height));
        d.Add(258, 3, 3, TiffDirectory::Le(8, 2) + TiffDirectory::Le(8, 2) + TiffDirectory::Le(8, 2));
        d.AddShort(259, 7);  // JPEG
        d.AddShort(262, 6);  // YCbCr
        d.AddText(271, "Kuvolia");
        d.AddText(272, "Bench DNG");
        d.AddLong(273, jpegAt);
        d.AddShort(274, uint16_t(orientation));
        d.AddShort(277, 3);
        d.AddLong(278, uint32_t(height));
        d.AddLong(279, uint32_t(jpeg.size()));
        d.AddLong(330, sensorAt);  // SubIFDs
        d.Add(50706, 1, 4, QByteArray("\1\4\0\0", 4));
        d.AddText(50708, "Kuvolia Bench DNG");
        return d.Bytes(firstAt, 0);
    };
    // The sub-directory follows the first, whose size does not depend on where.
    const uint32_t sensorAt = firstAt + uint32_t(preview(0).size());
    QByteArray file = QByteArray("II*\0", 4) + TiffDirectory::Le(firstAt, 4) + jpeg;
    if (jpeg.size() % 2) file += '\0';
    // The file order is header, JPEG, pad, mosaic, first directory, sensor directory. All offsets
    // above assume exactly this order.
    file += mosaic + preview(sensorAt) + sensor.Bytes(sensorAt, 0);
    QFile out(path);
    // False when the file cannot be opened or not every byte was written.
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}
