#include "folders/DateKeys.h"

#include "folders/ExtensionList.h"
#include "folders/CompanionNames.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileDateKeyFromTime(time_t modified)
{
    struct tm local {};
    if (!localtime_r(&modified, &local)) return DateKeys::NoFileDate;
    const int year = local.tm_year + 1900;
    if (year < 0 || year > 9999) return DateKeys::NoFileDate;
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text, 14);
}

QString FileDateKey(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return DateKeys::NoFileDate;
    return FileDateKeyFromTime(info.st_mtime);
}

namespace {

// Reads the start of a file once and serves every later read from it; a read
// beyond it goes to the file. Reads past the end fail.
class HeaderReader {
public:
    static constexpr qint64 HeadSize = 4096;

    explicit HeaderReader(const QString& path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
        size_ = info.st_size;
        head_.resize(qsizetype(std::min<qint64>(size_, HeadSize)));
        if (!readFile(0, head_.size(), head_.data())) head_.clear();
    }
    ~HeaderReader()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    // n bytes at offset, or an empty array when the file is shorter.
    QByteArray read(qint64 offset, qint64 n) const
    {
        if (offset < 0 || n <= 0 || offset + n > size_) return {};
        if (offset + n <= head_.size()) return head_.mid(qsizetype(offset), qsizetype(n));
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        return readFile(offset, n, bytes.data()) ? bytes : QByteArray();
    }

private:
    bool readFile(qint64 offset, qint64 n, char* out) const
    {
        while (n > 0) {
            const ssize_t got = ::pread(fd_, out, size_t(n), off_t(offset));
            if (got <= 0) return false;
            out += got;
            offset += got;
            n -= got;
        }
        return true;
    }

    int fd_ = -1;
    qint64 size_ = 0;
    QByteArray head_;
};

// The walk over the IFDs of one file; any failed read makes it give up.
class ExifDateWalk {
public:
    ExifDateWalk(const HeaderReader& file, qint64 base) : file_(file), base_(base) {}

    bool run()
    {
        const QByteArray order = file_.read(base_, 2);
        if (order.size() != 2) return false;
        littleEndian_ = order == "II";
        return walkIfd(base_ + 8, true);
    }
    const QString& key() const { return key_; }

private:
    static constexpr quint16 ExifIfdTag = 34665;
    static constexpr quint16 DateTimeOriginalTag = 36867;
    static constexpr qint64 EntrySize = 12;

    quint32 number(const char* p, int bytes) const
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint8 b = quint8(p[littleEndian_ ? bytes - 1 - i : i]);
            value = (value << 8) | b;
        }
        return value;
    }

    // The Exif IFD is followed from the first IFD only: a pointer back to
    // an IFD already walked must not loop.
    bool walkIfd(qint64 at, bool followExifPointer)
    {
        const QByteArray countBytes = file_.read(at, 2);
        if (countBytes.size() != 2) return false;
        const qint64 count = number(countBytes.constData(), 2);
        const QByteArray table = file_.read(at + 2, count * EntrySize);
        if (count > 0 && table.isEmpty()) return false;
        for (qint64 n = 0; n < count; ++n) {
            const char* entry = table.constData() + n * EntrySize;
            const quint16 tag = quint16(number(entry, 2));
            const quint32 valueCount = number(entry + 4, 4);
            const qint64 value = number(entry + 8, 4);
            if (tag == ExifIfdTag && valueCount == 1 && followExifPointer) {
                if (!walkIfd(base_ + value, false)) return false;
            } else if (tag == DateTimeOriginalTag) {
                if (!takeDate(base_ + value)) return false;
            }
        }
        return true;
    }

    // "yyyy:mm:dd hh:nn:ss" -> "yyyymmddhhnnss". A blank or garbled date
    // (cameras write spaces when their clock was never set) is no date.
    bool takeDate(qint64 at)
    {
        const QByteArray text = file_.read(at, 19);
        if (text.size() != 19) return false;
        static constexpr int digitPositions[14] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
        QByteArray digits;
        for (int p : digitPositions) {
            if (text[p] < '0' || text[p] > '9') return true;
            digits.append(text[p]);
        }
        key_ = QString::fromLatin1(digits);
        return true;
    }

    const HeaderReader& file_;
    qint64 base_;
    bool littleEndian_ = false;
    QString key_ = DateKeys::NoExifDate;
};

bool isJpegExtension(const QString& ext)
{
    return ext == u".jpg" || ext == u".jpe" || ext == u".jpeg";
}

bool isTiffExtension(const QString& ext) { return ext == u".tif" || ext == u".tiff"; }

// A JPEG is read only when an Exif APP1 segment follows the start marker
// directly; its TIFF header starts 12 bytes in. -1 = no Exif data here.
qint64 jpegTiffBase(const HeaderReader& file)
{
    const QByteArray start = file.read(0, 12);
    if (start.size() != 12) return -1;
    const bool app1First = quint8(start[2]) == 0xFF && quint8(start[3]) == 0xE1;
    const bool exifHeader = start.mid(6, 6) == QByteArray("Exif\0\0", 6);
    return app1First && exifHeader ? 12 : -1;
}

}  // namespace

QString ExifDateKey(const QString& path)
{
    // A companion names its photo's extension in lower case: find the photo
    // whatever the case of its name.
    const QString basePath = KvoBasePhotoPath(path);
    const QString photoPath = basePath == path ? path : ExistingPathIgnoringCase(basePath);
    const QString ext = ExtensionList::PhotoExtension(photoPath.section(u'/', -1));
    const bool tiff = isTiffExtension(ext);
    if (!tiff && !isJpegExtension(ext)) return DateKeys::NoExifDate;
    const HeaderReader file(photoPath);
    const qint64 base = tiff ? 0 : jpegTiffBase(file);
    if (base < 0) return DateKeys::NoExifDate;
    ExifDateWalk walk(file, base);
    return walk.run() ? walk.key() : DateKeys::NoExifDate;
}
