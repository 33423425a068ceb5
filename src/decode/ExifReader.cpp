/*
 * Reads the camera data of a TIFF-structured Exif block through an ExifSource and fills an
 * ExifTags. A Walk reads the 8-byte header at base to learn the byte order and the first IFD's
 * offset. walkIfd then reads each 12-byte entry and hands it to mainTag, exifTag or interopTag,
 * depending on the IFD being walked. The Exif and interoperability IFDs are entered from pointer
 * entries in the IFD above them, and every offset in an entry counts from base. A handler's false
 * ends the walk at once and comes back out as the public call's result, with the tags filled so
 * far left in place.
 */
#include "decode/ExifReader.h"

#include "decode/ExifTexts.h"

#include <optional>

namespace ExifReader {

namespace {

// InteropIndex is matched only while walking the interoperability IFD, so its small number cannot
// clash with the tags of IFD0 or the Exif IFD.
enum Tag : quint16 {
    Make = 271, Model = 272, Orientation = 274, Software = 305,
    ExposureTime = 33434, FNumber = 33437, ExifIfdPointer = 34665, IsoSpeed = 34855,
    DateTimeOriginal = 36867, ShutterSpeed = 37377, ExposureBias = 37380, Flash = 37385,
    FocalLength = 37386, ColorSpace = 40961, PixelXDimension = 40962, PixelYDimension = 40963,
    InteropIfdPointer = 40965, Sharpness = 41994, InteropIndex = 1,
};

// An entry is tag (2 bytes), type (2), count (4) and value-or-offset (4), and the entries follow
// the IFD's 2-byte entry count.
constexpr qint64 EntrySize = 12;
constexpr quint32 BigTiffVersion = 43;

struct Entry {
    quint16 tag;
    quint32 count;
    char value[4];   // the value, or the offset of the value from the TIFF header
    qint64 typePos;  // file offset of the entry's type field
};

class Walk {
public:
    Walk(const ExifSource& source, qint64 base, ExifTags& tags)
        : source_(source), base_(base), tags_(tags)
    {
    }

    enum class Ifd { Main, Exif, Interop };

    bool Run(Ifd first)
    {
        char header[8];
        if (!source_.Read(base_, 8, header)) return false;
        // Only "II" selects little-endian; any other pair is read as big-endian.
        littleEndian_ = header[0] == 'I' && header[1] == 'I';
        // A BigTIFF's IFDs have another layout; it holds no camera block we show.
        if (number(header + 2, 2) == BigTiffVersion) return true;
        // Starting in the Exif IFD counts as having walked it.
        exifIfdWalked_ = first == Ifd::Exif;
        return walkIfd(base_ + number(header + 4, 4), first);
    }

private:
    // Assembles bytes most significant first, taking them in reverse for little-endian: the bytes
    // {0x2A, 0x00} give 42 little-endian and 0x2A00 = 10752 big-endian.
    quint32 number(const char* p, int bytes) const
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | quint8(p[littleEndian_ ? bytes - 1 - i : i]);
        return value;
    }
    // A SHORT sits in the first two bytes of the value field in either byte order.
    quint16 shortValue(const Entry& e) const { return quint16(number(e.value, 2)); }
    qint64 valuePos(const Entry& e) const { return base_ + number(e.value, 4); }

    bool walkIfd(qint64 at, Ifd ifd)
    {
        char countBytes[2];
        if (!source_.Read(at, 2, countBytes)) return false;
        const quint32 count = number(countBytes, 2);
        for (quint32 k = 0; k < count; ++k) {
            // Entry k starts after the 2-byte count: for k = 3 it is at + 2 + 36.
            const qint64 pos = at + 2 + k * EntrySize;
            char raw[EntrySize];
            if (!source_.Read(pos, EntrySize, raw)) return false;
            // typePos is pos + 2, the type field just after the tag, which is what the export uses
            // to find the entry again.
            Entry e{quint16(number(raw, 2)), number(raw + 4, 4), {}, pos + 2};
            std::copy(raw + 8, raw + 12, e.value);
            const bool read = ifd == Ifd::Main ? mainTag(e) : ifd == Ifd::Exif ? exifTag(e) : interopTag(e);
            // A failed read in any handler, including one inside a nested IFD, also stops this
            // IFD.
            if (!read) return false;
        }
        return true;
    }

    // A text value: up to four bytes in the entry itself, else count - 1
    // bytes at its offset. nullopt = left out (too long for the buffer).
    bool readText(const Entry& e, std::optional<QString>& text) const
    {
        // count includes the closing NUL, so a text of up to three characters lies inline; TagText
        // cuts it at the NUL.
        if (e.count <= 4) {
            text = ExifTexts::TagText(QByteArray(e.value, qsizetype(e.count)));
            return true;
        }
        // For "Canon" plus its NUL (count 6), five bytes are read at the offset.
        const qint64 length = qint64(e.count) - 1;
        // Returns true without setting text, so an over-long text is skipped and the walk goes on;
        // only a failed read is an error.
        if (length > ReadLimit) return true;
        QByteArray bytes;
        if (!source_.Read(valuePos(e), length, bytes)) return false;
        text = ExifTexts::TagText(bytes);
        return true;
    }

    bool readRational(const Entry& e, quint32& numerator, quint32& denominator) const
    {
        char raw[8];
        // The value field holds the offset of two 32-bit numbers, numerator then denominator, in
        // the file's byte order.
        if (!source_.Read(valuePos(e), 8, raw)) return false;
        numerator = number(raw, 4);
        denominator = number(raw + 4, 4);
        return true;
    }

    bool mainTag(const Entry& e)
    {
        std::optional<QString> text;
        switch (e.tag) {
        case Model:
            if (!readText(e, text)) return false;
            if (text) tags_.Model = ExifTexts::ShortenModel(*text);
            return true;
        case Software:
            if (!readText(e, text)) return false;
            if (text) tags_.Firmware = ExifTexts::FirmwareText(*text);
            return true;
        case Make:
            if (!readText(e, text)) return false;
            if (text) {
                tags_.HasMake = true;
                tags_.Maker = ExifTexts::NormaliseMaker(*text);
            }
            return true;
        case Orientation:
            // Only the position is kept; the orientation value itself is not read here.
            tags_.OrientationPos = e.typePos;
            return true;
        case ExifIfdPointer:
            // Walked once: a second pointer (or one back into IFD0) must not
            // multiply the work.
            if (e.count != 1 || exifIfdWalked_) return true;
            exifIfdWalked_ = true;
            return walkIfd(valuePos(e), Ifd::Exif);
        default:
            return true;
        }
    }

    bool exifTag(const Entry& e)
    {
        quint32 num = 0, den = 0;
        switch (e.tag) {
        case DateTimeOriginal: {
            QByteArray dateTime;
            // The 19 characters "yyyy:mm:dd hh:nn:ss" are read at the entry's offset.
            if (!source_.Read(valuePos(e), 19, dateTime)) return false;
            tags_.HasDate = true;
            tags_.Date = ExifTexts::DateText(dateTime);
            tags_.Time = ExifTexts::TimeText(dateTime);
            return true;
        }
        case FNumber:
            if (!readRational(e, num, den)) return false;
            tags_.Aperture = ExifTexts::ApertureText(num, den);
            return true;
        case ExposureTime:
            if (!readRational(e, num, den)) return false;
            tags_.Exposure = ExifTexts::ExposureTimeText(num, den);
            return true;
        case ShutterSpeed:
            // ExposureTime has the lower tag number, so it comes first in a sorted IFD and its
            // text is kept. ShutterSpeed fills in only when Exposure is still empty, for example
            // when ExposureTime was 0/n.
            if (!tags_.Exposure.isEmpty()) return true;
            if (!readRational(e, num, den)) return false;
            // Tv is a signed rational, so both halves are reinterpreted as signed; the bias below
            // is read the same way.
            tags_.Exposure = ExifTexts::ShutterSpeedText(qint32(num), qint32(den));
            return true;
        case IsoSpeed:
            tags_.Iso = ExifTexts::IsoText(shortValue(e));
            return true;
        case Flash:
            tags_.Flash = ExifTexts::FlashText(shortValue(e));
            return true;
        case ExposureBias:
            if (!readRational(e, num, den)) return false;
            tags_.Bias = ExifTexts::BiasText(qint32(num), qint32(den));
            return true;
        case FocalLength:
            if (!readRational(e, num, den)) return false;
            tags_.FocalLength = ExifTexts::FocalLengthText(num, den);
            return true;
        case Sharpness:
            tags_.Sharpness = ExifTexts::SharpnessText(shortValue(e));
            return true;
        case PixelXDimension:
            // Kept as positions for the export to patch, not as values.
            tags_.WidthPos = e.typePos;
            return true;
        case PixelYDimension:
            tags_.HeightPos = e.typePos;
            return true;
        case ColorSpace:
            tags_.ColourSpace = shortValue(e);
            return true;
        case InteropIfdPointer:
            // The same walked-once rule as for the Exif IFD pointer.
            if (e.count != 1 || interopIfdWalked_) return true;
            interopIfdWalked_ = true;
            // A damaged interoperability IFD costs only its index.
            walkIfd(valuePos(e), Ifd::Interop);
            return true;
        default:
            return true;
        }
    }

    bool interopTag(const Entry& e)
    {
        // "R98" or "R03" with its NUL: four bytes, held in the entry itself.
        if (e.tag == InteropIndex && e.count == 4) tags_.InteropIndex = QByteArray(e.value, 3);
        return true;
    }

    const ExifSource& source_;
    qint64 base_;
    ExifTags& tags_;
    bool littleEndian_ = false;
    bool exifIfdWalked_ = false;
    bool interopIfdWalked_ = false;
};

}  // namespace

// Each call builds a fresh Walk, so the walked-once flags start cleared on every call.
bool ReadTags(const ExifSource& source, qint64 base, ExifTags& tags)
{
    return Walk(source, base, tags).Run(Walk::Ifd::Main);
}

bool ReadExifIfdTags(const ExifSource& source, qint64 base, ExifTags& tags)
{
    // The first IFD's entries go to exifTag, so IFD0 tags in it, an Exif IFD pointer included, are
    // ignored.
    return Walk(source, base, tags).Run(Walk::Ifd::Exif);
}

}  // namespace ExifReader
