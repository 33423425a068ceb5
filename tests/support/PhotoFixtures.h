#pragma once
// Picture fixtures for tests and benchmarks: a synthetic photograph and the
// Exif APP1 block of a camera, so that JPEGs written through JpegCodec look
// like camera files.

#include "platform/Dib.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A deterministic photograph-like picture: smooth colour gradients, a soft
// pattern and fine noise (so it compresses like a real photo, not like a flat
// test card). The same size and seed always give the same pixels.
Dib SyntheticPhoto(int width, int height, uint32_t seed = 1);

// A JPEG's bytes with an ICC profile in one APP2 segment right after its
// start marker, as cameras and editors write a small profile.
QByteArray WithIccProfile(const QByteArray& jpeg, const QByteArray& icc);

// A DNG laid out as converters write one: the JPEG as a full-size preview
// (width x height) in the first directory, with its TIFF orientation, and a
// sensor mosaic in the sub-directory: small, or of sensorWidth x sensorHeight.
bool WriteDngWithJpegPreview(const QString& path, const QByteArray& jpeg, int width, int height, int orientation = 1,
                             int sensorWidth = 0, int sensorHeight = 0);

// Builds an Exif APP1 payload ("Exif\0\0" + TIFF structure) in Intel ("II")
// or Motorola ("MM") byte order. Tags go to IFD0 or to the Exif sub-IFD.
class ExifBuilder {
public:
    enum class Order { Intel, Motorola };
    enum class Ifd { Main, Exif };

    explicit ExifBuilder(Order order = Order::Intel) : order_(order) {}

    ExifBuilder& Ascii(Ifd ifd, uint16_t tag, const QByteArray& text);  // NUL added
    ExifBuilder& Short(Ifd ifd, uint16_t tag, uint16_t value);
    ExifBuilder& Long(Ifd ifd, uint16_t tag, uint32_t value);
    ExifBuilder& Rational(Ifd ifd, uint16_t tag, uint32_t numerator, uint32_t denominator);
    ExifBuilder& SRational(Ifd ifd, uint16_t tag, int32_t numerator, int32_t denominator);
    // Any type with its value bytes already in the builder's byte order.
    ExifBuilder& Raw(Ifd ifd, uint16_t tag, uint16_t type, uint32_t count, const QByteArray& value);

    QByteArray App1Payload() const;

    // A typical camera block: Make, Model, Orientation, DateTimeOriginal,
    // ExposureTime 1/125, FNumber 5.6, ISO 200, Flash 0.
    static ExifBuilder Camera(Order order = Order::Intel, uint16_t orientation = 1);

    // Tag numbers used above.
    enum Tag : uint16_t {
        Make = 0x010F, Model = 0x0110, Orientation = 0x0112, DateTime = 0x0132,
        ExifPointer = 0x8769, ExposureTime = 0x829A, FNumber = 0x829D, IsoSpeed = 0x8827,
        DateTimeOriginal = 0x9003, Flash = 0x9209, FocalLength = 0x920A,
    };

private:
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        QByteArray value;
    };
    QByteArray U16(uint16_t v) const;
    QByteArray U32(uint32_t v) const;
    void Add(Ifd ifd, Entry entry);
    QByteArray IfdBytes(const std::vector<Entry>& entries, uint32_t start, uint32_t next) const;

    Order order_;
    std::vector<Entry> main_, exif_;
};
