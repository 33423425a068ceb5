/*
 * Builds the bytes of a saved JPEG and writes them out. ExifHeader copies the photo's start marker
 * and APP1 Exif segment, checks that they hold together, and patches the orientation, width and
 * height entries in place in the block's own byte order. WithHeader then appends the encoder's
 * output after its own two-byte start marker. SharpenedJpegFileBytes runs the sharpening on a
 * second thread while the encoder reads rows, and the two meet through one atomic row counter.
 * WriteWhole refuses empty bytes and hands the rest to WriteFileWhole.
 */
#include "kvo/ExportImage.h"

#include "decode/JpegCodec.h"
#include "display/Adjust.h"
#include "kvo/KvoNames.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

namespace ExportImage {

namespace {

bool BigEndian(const QByteArray& block)
{
    // Byte order mark of the TIFF header after SOI, APP1 marker, length and "Exif\0\0".
    return block.mid(12, 2) == "MM";
}

void Put16(QByteArray& b, qint64 at, uint16_t v, bool big)
{
    // For 0x0102 the bytes are 01 02 when big-endian and 02 01 when little-endian; the caller
    // keeps both bytes inside the block.
    b[at] = char(big ? v >> 8 : v & 0xFF);
    b[at + 1] = char(big ? v & 0xFF : v >> 8);
}

void Put32(QByteArray& b, qint64 at, uint32_t v, bool big)
{
    // For 0x11223344 the bytes are 11 22 33 44 when big-endian and 44 33 22 11 when little-endian.
    for (int i = 0; i < 4; ++i) b[at + i] = char(big ? (v >> (24 - 8 * i)) & 0xFF : (v >> (8 * i)) & 0xFF);
}

// Type, count and a value of one entry whose type field lies at `at`.
void PatchEntry(QByteArray& b, qint64 at, uint16_t type, uint32_t count, uint32_t value, bool big)
{
    Put16(b, at, type, big);
    Put32(b, at + 2, count, big);
    // The value field spans at+6 to at+9, so a whole entry ends at at+10, which is the bound
    // HoldsTogether checks; zeroing the second half leaves no old bytes behind the SHORT.
    if (type == 3) {  // a SHORT sits in the first two bytes of the value field
        Put16(b, at + 6, uint16_t(value), big);
        Put16(b, at + 8, 0, big);
    } else {
        Put32(b, at + 6, value, big);
    }
}

// Returns false when the copy is shorter than the declared segment, which happens when the photo
// is shorter. It also rejects a block under 20 bytes, one that lacks SOI, APP1 or the Exif
// identifier, or one whose byte order is neither "II" nor "MM". A position of 0 means the entry is
// absent. With length 100 the size is 104, so an entry may start from 20 to 94.
bool HoldsTogether(const QByteArray& b, int length, const ExifExportPositions& p)
{
    const qint64 size = qint64(length) + 4;
    if (b.size() != size || size < 20) return false;
    if (uchar(b[0]) != 0xFF || uchar(b[1]) != 0xD8 || uchar(b[2]) != 0xFF || uchar(b[3]) != 0xE1) return false;
    // The JPEG segment length is always big-endian, whatever byte order the TIFF data uses.
    if ((uchar(b[4]) << 8 | uchar(b[5])) != length) return false;
    if (b.mid(6, 6) != QByteArray("Exif\0\0", 6)) return false;
    const QByteArray order = b.mid(12, 2);
    if (order != "II" && order != "MM") return false;
    // Every patched entry lies wholly inside the copied block, past the TIFF header.
    for (qint64 at : {p.ExifOrientationPos, p.ExifWidthPos, p.ExifHeightPos})
        if (at != 0 && (at < 20 || at + 10 > size)) return false;
    return true;
}

}  // namespace

// "IMG_1_JPG.kvo" maps to "IMG_1.JPG" and gives "IMG_1_s.jpg", or "IMG_1_S.JPG" with upperCase;
// completeBaseName drops only the last extension.
QString ProposedName(const QString& displayedPhoto, bool bmp, bool upperCase)
{
    const QFileInfo base(KvoToPhotoName(displayedPhoto));
    const QString suffix = bmp ? QStringLiteral("_s.bmp") : QStringLiteral("_s.jpg");
    return base.completeBaseName() + (upperCase ? suffix.toUpper() : suffix);
}

QString DialogTitle(const QString& proposedName, bool wholePhoto)
{
    // The last four characters of the proposed name, such as ".jpg" or ".BMP".
    const QString extension = proposedName.right(4);
    return wholePhoto ? QStringLiteral("表示中の状態（表示倍率）で写真全体を保存（ファイル名の「") + extension +
                            QStringLiteral("」は省略できます）")
                      : QStringLiteral("表示中のサイズ・状態で写真を保存（ファイル名の「") + extension +
                            QStringLiteral("」は省略できます）");
}

QString QualityLabel(int step)
{
    static const QString digits = QStringLiteral("０１２３４５６７８９");
    // Steps 0 to 9 use a full-width digit, and negative steps clamp to "０"; from 10 on, ASCII
    // digits are used.
    const QString shown = step >= 10 ? QString::number(step) : QString(digits[std::clamp(step, 0, 9)]);
    return QStringLiteral("画質") + shown + QStringLiteral("→");
}

QByteArray ExifHeader(const QByteArray& photoStart, const ExifExportPositions& p, int width, int height)
{
    const QByteArray plain("\xFF\xD8", 2);
    const int length = p.ExifBlockLength;
    if (length <= 0 || qint64(length) + 4 > MaxCopiedBytes) return plain;
    // left() returns fewer bytes when photoStart is short, and HoldsTogether then fails on the
    // size.
    QByteArray block = photoStart.left(qint64(length) + 4);
    if (!HoldsTogether(block, length, p)) return plain;
    const bool big = BigEndian(block);
    // Rewritten as SHORT, count 1, value 1, which is the TIFF value for an unrotated picture.
    if (p.ExifOrientationPos) PatchEntry(block, p.ExifOrientationPos, 3, 1, 1, big);
    // The entries take the two low bytes of the size; a size that does not
    // fit them gets no value instead of a wrong one.
    const bool sizeFits = width >= 0 && height >= 0 && width <= 0xFFFF && height <= 0xFFFF;
    // Type 4 is LONG; when the size does not fit, the count is 0 as well as the value.
    if (p.ExifWidthPos) PatchEntry(block, p.ExifWidthPos, 4, sizeFits ? 1 : 0, sizeFits ? width : 0, big);
    if (p.ExifHeightPos) PatchEntry(block, p.ExifHeightPos, 4, sizeFits ? 1 : 0, sizeFits ? height : 0, big);
    return block;
}

QByteArray ExifHeaderFromFile(const QString& photoPath, const ExifExportPositions& p, int width, int height)
{
    const int length = p.ExifBlockLength;
    // The same limit is checked before opening the file, and only the segment's bytes are read. If
    // the file cannot be opened, the start is empty and the result is the bare start marker.
    if (length <= 0 || qint64(length) + 4 > MaxCopiedBytes) return QByteArray("\xFF\xD8", 2);
    QFile file(photoPath);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(qint64(length) + 4) : QByteArray();
    return ExifHeader(start, p, width, height);
}

namespace {

QByteArray WithHeader(const QByteArray& header, const QByteArray& encoded)
{
    // Under four bytes there is no picture after the start marker. The empty result makes
    // WriteWhole fail. Otherwise a 2-byte header plus 1000 encoded bytes gives 1000 bytes.
    if (encoded.size() < 4) return {};
    QByteArray file;
    file.reserve(header.size() + encoded.size() - 2);
    file.append(header).append(QByteArrayView(encoded).sliced(2));
    return file;
}

}  // namespace

QByteArray JpegFileBytes(const Dib& picture, int quality, const QByteArray& header)
{
    return WithHeader(header, JpegCodec::Encode(picture, quality));
}

QByteArray SharpenedJpegFileBytes(Dib& picture, int level, int quality, const QByteArray& header)
{
    // With nothing to overlap, the sharpening runs here before encoding.
    if (level < 1 || picture.Height() < 2) {
        ApplySharpness(picture, 0, 0, picture.Width(), picture.Height(), level);
        return JpegFileBytes(picture, quality, header);
    }
    // Rows below `finished` are final: the encoder waits for each row it reads.
    std::atomic<int> finished{0};
    // The lambdas capture by reference, so the join below must come before finished and picture go
    // out of scope.
    std::thread sharpener([&] {
        ApplySharpness(picture, 0, 0, picture.Width(), picture.Height(), level, [&](int y) {
            finished.store(y + 1, std::memory_order_release);
            finished.notify_one();
        });
        // Publishes every row even if the last row callback was not the final one, so the encoder
        // cannot wait forever.
        finished.store(picture.Height(), std::memory_order_release);
        finished.notify_one();
    });
    // The encoder blocks until the row it asks for is finished, and the acquire matches the
    // sharpener's release so the sharpened pixels are visible. If it asks for row 5 while finished
    // is 3, it waits until finished reaches 6. wait returns when the value leaves done, and the
    // loop then checks again.
    const QByteArray encoded = JpegCodec::Encode(picture, quality, {}, [&](int y) {
        for (int done = finished.load(std::memory_order_acquire); done <= y;
             done = finished.load(std::memory_order_acquire))
            finished.wait(done, std::memory_order_acquire);
    });
    // Joined before returning, so the picture is fully sharpened when the caller gets it.
    sharpener.join();
    return WithHeader(header, encoded);
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    // An empty byte string, as WithHeader returns on failure, is reported as an error instead of
    // writing an empty file.
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("empty picture");
        return false;
    }
    return WriteFileWhole(path, bytes, error);
}

QStringList SaveFailedLines(const QString& path)
{
    return {QStringLiteral("ファイルの保存が出来ませんでした。"), QFileInfo(path).fileName()};
}

}  // namespace ExportImage
