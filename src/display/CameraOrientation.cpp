/*
 * Reads the Exif Orientation (1 to 8) from JPEG, WebP or PNG bytes or files, and applies its flip
 * and turn to the viewer state. orientationOf tells the format from the first 12 bytes and hands
 * it to a chunk walker, which passes an Exif TIFF block to orientationOfTiff or an XMP packet to
 * orientationOfXmp; every failure reads as 1. A Reader is a callable taking an offset and a length
 * and giving back bytes, so the same code serves memory and files. On the display side TransformOf
 * splits a value into a mirror and a rotation, and matchMirror keeps SourceImage flipped exactly
 * when SourceMirrored says so.
 */
#include "display/CameraOrientation.h"

#include "app/ViewerState.h"
#include "decode/FileChunks.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace CameraOrientation {
namespace {

constexpr int ExifHeaderSize = 6;  // "Exif\0\0"

bool isExifHeader(QByteArrayView bytes)
{
    // memcmp with an explicit length, since the literal holds NUL bytes that a string comparison
    // would stop at.
    return bytes.size() >= ExifHeaderSize && std::memcmp(bytes.data(), "Exif\0\0", ExifHeaderSize) == 0;
}

class TiffBlock {
public:
    explicit TiffBlock(QByteArrayView bytes) : bytes_(bytes) {}
    // U16 and U32 do no bounds checks, so every read below is guarded by Fits first.
    bool Fits(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at + length <= bytes_.size(); }
    uint16_t U16(qint64 at) const
    {
        const char* p = bytes_.data() + at;
        return intel_ ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    uint32_t U32(qint64 at) const
    {
        const char* p = bytes_.data() + at;
        return intel_ ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }
    bool ReadByteOrder()
    {
        // Eight bytes hold the byte-order mark, the magic number and the offset of IFD0 at byte 4.
        if (!Fits(0, 8)) return false;
        if (bytes_.startsWith("II")) intel_ = true;
        else if (bytes_.startsWith("MM")) intel_ = false;
        else return false;
        return true;
    }

private:
    QByteArrayView bytes_;
    bool intel_ = true;
};

int orientationOfTiff(QByteArrayView tiff)
{
    TiffBlock block(tiff);
    if (!block.ReadByteOrder()) return 1;
    const qint64 ifd = block.U32(4);
    if (!block.Fits(ifd, 2)) return 1;
    const int count = block.U16(ifd);
    for (int n = 0; n < count; ++n) {
        // Entries are 12 bytes each after the 2-byte count, e.g. an IFD at 8 puts entry 1 at 8 + 2
        // + 12 = 22.
        const qint64 entry = ifd + 2 + qint64(n) * 12;
        if (!block.Fits(entry, 12)) return 1;
        if (block.U16(entry) != OrientationTag) continue;
        constexpr uint16_t Short = 3;
        // An Orientation that is not one SHORT ends the search with 1 instead of reading further
        // entries.
        if (block.U16(entry + 2) != Short || block.U32(entry + 4) != 1) return 1;
        // A single SHORT sits in the first two bytes of the 4-byte value field, in the block's
        // byte order.
        const int value = block.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

// The first Exif APP1 payload before the image data, to orientationOfTiff.
template <class Reader>
int walkSegments(Reader read)
{
    int orientation = 1;
    FileChunks::WalkJpeg(read, [&](uchar marker, qint64 at, qint64 length) {
        // The callback returns true to go on to the next segment and false once an Exif payload
        // has been read.
        if (marker != 0xE1) return true;
        const QByteArray payload = read(at, length);
        // A non-Exif APP1 such as XMP is passed over, so a later Exif APP1 still counts.
        if (!isExifHeader(payload)) return true;
        // The first Exif payload decides even when its value is bad and reads as 1.
        orientation = orientationOfTiff(QByteArrayView(payload).sliced(ExifHeaderSize));
        return false;
    });
    return orientation;
}

// An Exif block stored without a JPEG's "Exif\0\0" (WebP and PNG keep the
// TIFF header first; some writers put the JPEG header in all the same).
int orientationOfBlock(QByteArrayView block)
{
    return isExifHeader(block) ? orientationOfTiff(block.sliced(ExifHeaderSize)) : orientationOfTiff(block);
}

// tiff:Orientation of an XMP packet, as an attribute or an element.
int orientationOfXmp(QByteArrayView xmp)
{
    // Matches both the attribute form tiff:Orientation="6" and the element form
    // <tiff:Orientation>6; only digits 1 to 8 are taken, and \b rejects longer numbers such as 61.
    static const QRegularExpression value(QStringLiteral("tiff:Orientation\\s*(?:=\\s*[\"']|>)\\s*([1-8])\\b"));
    const QRegularExpressionMatch match = value.match(QString::fromUtf8(xmp));
    return match.hasMatch() ? match.captured(1).toInt() : 1;
}

// A metadata chunk larger than this is no Exif block or XMP packet of a photo.
constexpr qint64 MaxMetadataChunk = 1 << 20;
// Big PNGs come in thousands of picture chunks; the metadata may follow them.
constexpr int MaxChunks = 1 << 20;

template <class Reader>
int orientationOfWebp(Reader read)
{
    int orientation = 1;
    FileChunks::WalkWebp(read, [&](const QByteArray& name, qint64 at, qint64 size) {
        // Oversized chunks are skipped without being read.
        if ((name != "EXIF" && name != "XMP ") || size > MaxMetadataChunk) return true;
        const QByteArray data = read(at, size);
        // The first EXIF or XMP chunk decides, and the walk ends there.
        orientation = name == "EXIF" ? orientationOfBlock(data) : orientationOfXmp(data);
        return false;
    }, MaxChunks);
    return orientation;
}

// The text of a PNG iTXt chunk holding an uncompressed XMP packet; empty
// for any other chunk.
QByteArrayView xmpOfItxt(QByteArrayView data)
{
    static constexpr QByteArrayView XmpKeyword("XML:com.adobe.xmp\0", 18);
    // Byte 18 is the compression flag and only 0 (uncompressed) is taken; more than 20 bytes are
    // needed to hold the flag and the method.
    if (!data.startsWith(XmpKeyword) || data.size() <= 20 || data[18] != 0) return {};
    // After the keyword: compression flag and method, then language and
    // translated keyword, each ended by a NUL.
    qsizetype text = 20;
    // Skips the language tag and the translated keyword, each ended by a NUL; a missing NUL makes
    // the chunk read as having no packet.
    for (int field = 0; field < 2; ++field) {
        const qsizetype end = data.indexOf('\0', text);
        if (end < 0) return {};
        text = end + 1;
    }
    return data.sliced(text);
}

// An Exif chunk wins over an XMP packet.
template <class Reader>
int orientationOfPng(Reader read)
{
    // fromExif 0 marks no eXIf chunk seen, since orientationOfBlock always gives 1 to 8.
    int fromExif = 0, fromXmp = 1;
    FileChunks::WalkPng(read, [&](const QByteArray& name, qint64 at, qint64 size) {
        if ((name != "eXIf" && name != "iTXt") || size > MaxMetadataChunk) return true;
        const QByteArray data = read(at, size);
        if (name == "eXIf") {
            fromExif = orientationOfBlock(data);
            return false;
        }
        const QByteArrayView xmp = xmpOfItxt(data);
        if (!xmp.isEmpty()) fromXmp = orientationOfXmp(xmp);
        // iTXt does not stop the walk, so a later eXIf chunk still wins and a later XMP packet
        // replaces an earlier one.
        return true;
    }, MaxChunks);
    return fromExif ? fromExif : fromXmp;
}

template <class Reader>
int orientationOf(Reader read)
{
    // Twelve bytes cover the longest signature, the RIFF header with its WEBP tag.
    const QByteArray head = read(0, 12);
    if (FileChunks::IsJpeg(head)) return walkSegments(read);
    if (FileChunks::IsWebp(head)) return orientationOfWebp(read);
    if (FileChunks::IsPng(head)) return orientationOfPng(read);
    return 1;
}

}  // namespace

int OfPhotoData(QByteArrayView bytes) { return orientationOf(FileChunks::BytesReader(bytes)); }

int OfPhotoFile(const QString& path)
{
    const FileExifSource file(path);
    // A file that cannot be opened reads as 1.
    return file.IsOpen() ? orientationOf(FileChunks::SourceReader(file)) : 1;
}

int OfExifPayload(QByteArrayView payload)
{
    if (!isExifHeader(payload)) return 1;
    return orientationOfTiff(payload.sliced(ExifHeaderSize));
}

int OfJpegData(QByteArrayView bytes) { return walkSegments(FileChunks::BytesReader(bytes)); }

int OfJpegFile(const QString& path)
{
    const FileExifSource file(path);
    return file.IsOpen() ? walkSegments(FileChunks::SourceReader(file)) : 1;
}

Transform TransformOf(int orientation)
{
    // Rotation codes: 1 right 90, 2 180, 255 left 90. E.g. 6 gives no mirror and a right turn, 5 a
    // mirror and then a left turn; any value outside 2 to 8 gives neither.
    switch (orientation) {
    case 2: return {true, 0};
    case 3: return {false, 2};
    case 4: return {true, 2};
    case 5: return {true, 255};
    case 6: return {false, 1};
    case 7: return {true, 1};
    case 8: return {false, 255};
    default: return {false, 0};
    }
}

void MirrorHorizontally(Dib& picture)
{
    const int width = picture.Width();
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.Row(y);
        // Swaps 3-byte pixels from both ends toward the middle; the centre pixel of an odd width
        // stays.
        for (int left = 0, right = width - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * 3, row + left * 3 + 3, row + right * 3);
    }
}

uint8_t CameraRotation(const ViewerState& state)
{
    return state.FollowExifOrientation ? TransformOf(state.CameraOrientation).Rotation : 0;
}

namespace {

// Brings SourceImage to the flip the current setting wants.
void matchMirror(ViewerState& state)
{
    const bool wanted = MirroredFor(state.CameraOrientation, state.FollowExifOrientation);
    // Flipping only on a difference keeps repeated calls harmless, as long as SourceMirrored tells
    // the truth about the picture.
    if (wanted == state.SourceMirrored) return;
    MirrorHorizontally(state.SourceImage);
    state.SourceMirrored = wanted;
}

}  // namespace

bool MirroredFor(int orientation, bool followExif) { return followExif && TransformOf(orientation).Mirror; }

void TakeOrientationOf(ViewerState& state, const QString& path)
{
    // A fresh decode is not flipped yet, so mirrored is false and matchMirror does the flip.
    TakeDecodedOrientation(state, OfPhotoFile(path), false);  // just decoded
}

void TakeDecodedOrientation(ViewerState& state, int orientation, bool mirrored)
{
    state.CameraOrientation = orientation;
    state.SourceMirrored = mirrored;
    matchMirror(state);
}

void FollowSettingChange(ViewerState& state, bool followedBefore)
{
    // The camera turn that applied under the old setting.
    const uint8_t before = followedBefore ? TransformOf(state.CameraOrientation).Rotation : 0;
    matchMirror(state);
    // A rotation that differs from the old camera turn is the photo's own and is kept.
    if (state.PhotoRotation != before) return;
    state.PhotoRotation = CameraRotation(state);
    // A quarter turn swaps the sides, e.g. a 4000 x 3000 source with rotation 1 gives ImageWidth
    // 3000 and ImageHeight 4000.
    const bool quarterTurn = state.PhotoRotation == 1 || state.PhotoRotation == 255;
    state.ImageWidth = quarterTurn ? state.SourceImage.Height() : state.SourceImage.Width();
    state.ImageHeight = quarterTurn ? state.SourceImage.Width() : state.SourceImage.Height();
}

}  // namespace CameraOrientation
