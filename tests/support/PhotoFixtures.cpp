#include "support/PhotoFixtures.h"

#include <algorithm>
#include <cmath>

namespace {

// A small fast generator so that the noise is the same everywhere.
struct Lcg {
    uint32_t state;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

uint8_t Clamp(int v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

Dib SyntheticPhoto(int width, int height, uint32_t seed)
{
    Dib dib(width, height);
    if (dib.IsEmpty()) return dib;
    // Separable smooth parts, computed once per column and per row.
    std::vector<int> colR(width), colG(width), colB(width), rowR(height), rowG(height), rowB(height);
    for (int x = 0; x < width; ++x) {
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
    Lcg noise{seed * 2654435761u + 1};
    for (int y = 0; y < height; ++y) {
        uint8_t* p = dib.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const int texture = tile[y & 63][x & 63] + int(noise.Next() >> 28) - 8;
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
    if (order_ == Order::Intel) { b[0] = char(v); b[1] = char(v >> 8); }
    else { b[0] = char(v >> 8); b[1] = char(v); }
    return b;
}

QByteArray ExifBuilder::U32(uint32_t v) const
{
    return order_ == Order::Intel ? U16(uint16_t(v)) + U16(uint16_t(v >> 16))
                                  : U16(uint16_t(v >> 16)) + U16(uint16_t(v));
}

void ExifBuilder::Add(Ifd ifd, Entry entry)
{
    auto& entries = ifd == Ifd::Main ? main_ : exif_;
    entries.push_back(std::move(entry));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
}

ExifBuilder& ExifBuilder::Ascii(Ifd ifd, uint16_t tag, const QByteArray& text)
{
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
    QByteArray head = U16(uint16_t(entries.size())), data;
    const uint32_t dataStart = start + 2 + 12 * uint32_t(entries.size()) + 4;
    for (const Entry& e : entries) {
        head += U16(e.tag) + U16(e.type) + U32(e.count);
        if (e.value.size() <= 4) {
            head += e.value + QByteArray(4 - e.value.size(), '\0');
        } else {
            head += U32(dataStart + uint32_t(data.size()));
            data += e.value;
            if (data.size() % 2) data += '\0';  // values start on word boundaries
        }
    }
    return head + U32(next) + data;
}

QByteArray ExifBuilder::App1Payload() const
{
    QByteArray tiff = order_ == Order::Intel ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    tiff += U32(8);
    std::vector<Entry> main = main_;
    if (!exif_.empty()) {
        // The pointer's value depends on IFD0's size, which the pointer does not change.
        main.push_back({ExifPointer, 4, 1, U32(0)});
        std::stable_sort(main.begin(), main.end(),
                         [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        const uint32_t exifStart = 8 + uint32_t(IfdBytes(main, 8, 0).size());
        for (Entry& e : main)
            if (e.tag == ExifPointer) e.value = U32(exifStart);
        tiff += IfdBytes(main, 8, 0);
        tiff += IfdBytes(exif_, exifStart, 0);
    } else {
        tiff += IfdBytes(main, 8, 0);
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

ExifBuilder ExifBuilder::Camera(Order order, uint16_t orientation)
{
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
    const char length[2] = {char((payload.size() + 2) >> 8), char((payload.size() + 2) & 0xFF)};
    QByteArray tagged = jpeg;
    tagged.insert(2, QByteArray("\xFF\xE2", 2) + QByteArray(length, 2) + payload);
    return tagged;
}
