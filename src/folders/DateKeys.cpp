#include "folders/DateKeys.h"

#include "decode/ExifSource.h"
#include "decode/RawExif.h"
#include "folders/ExtensionList.h"
#include "kvo/KvoNames.h"
#include "platform/NativeNames.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    if (::stat(NativeName(path).constData(), &info) != 0) return DateKeys::NoFileDate;
    return FileDateKeyFromTime(info.st_mtime);
}

namespace {

// Reads the start of a file once and serves every later read from it; a read
// beyond it goes to the file. Reads past the end fail (an empty view).
class HeaderReader {
public:
    static constexpr qint64 HeadSize = 4096;

    // path is relative to the folder dirFd, or absolute.
    HeaderReader(int dirFd, const QByteArray& path)
    {
        // Non-blocking, so that a FIFO named like a photo cannot hang the list.
        fd_ = ::openat(dirFd, path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) return;
        const ssize_t got = ::read(fd_, head_, sizeof head_);
        headSize_ = got > 0 ? got : 0;
        // A short head is the whole file.
        if (headSize_ < HeadSize) fileSize_ = headSize_;
    }
    ~HeaderReader()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    // n bytes at offset; valid as long as the reader.
    QByteArrayView read(qint64 offset, qint64 n) const
    {
        if (offset < 0 || n <= 0) return {};
        if (offset + n <= headSize_) return QByteArrayView(head_ + offset, n);
        if (offset + n > fileSize()) return {};
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        if (!readFile(offset, n, bytes.data())) return {};
        farReads_.push_back(std::move(bytes));
        return farReads_.back();
    }

    qint64 fileSize() const
    {
        if (fileSize_ < 0) {
            struct stat info {};
            fileSize_ = fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
        }
        return fileSize_;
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
    char head_[HeadSize];
    qint64 headSize_ = 0;
    mutable qint64 fileSize_ = -1;
    mutable std::vector<QByteArray> farReads_;  // kept, so views stay valid
};

// The same reads for the RAW readers that find where a camera block lies.
class HeaderSource : public ExifSource {
public:
    explicit HeaderSource(const HeaderReader& file) : file_(file) {}
    bool Read(qint64 offset, qint64 n, char* out) const override
    {
        const QByteArrayView bytes = file_.read(offset, n);
        if (n <= 0 || bytes.size() != n) return n == 0;
        std::memcpy(out, bytes.data(), size_t(n));
        return true;
    }
    qint64 Size() const override { return file_.fileSize(); }

private:
    const HeaderReader& file_;
};

// The walk over the IFDs of one file; any failed read makes it give up.
class ExifDateWalk {
public:
    ExifDateWalk(const HeaderReader& file, qint64 base) : file_(file), base_(base) {}

    bool run()
    {
        const QByteArrayView header = file_.read(base_, 8);
        if (header.size() != 8) return false;
        littleEndian_ = header.first(2) == "II";
        // A BigTIFF's IFDs have another layout: no date is read from it.
        constexpr quint32 BigTiffVersion = 43;
        if (number(header.data() + 2, 2) == BigTiffVersion) return false;
        return walkIfd(base_ + number(header.data() + 4, 4), true);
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
        const QByteArrayView countBytes = file_.read(at, 2);
        if (countBytes.size() != 2) return false;
        const qint64 count = number(countBytes.data(), 2);
        const QByteArrayView table = file_.read(at + 2, count * EntrySize);
        if (count > 0 && table.isEmpty()) return false;
        for (qint64 n = 0; n < count; ++n) {
            const char* entry = table.data() + n * EntrySize;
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
        const QByteArrayView text = file_.read(at, 19);
        if (text.size() != 19) return false;
        static constexpr int digitPositions[14] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
        char digits[14];
        for (int i = 0; i < 14; ++i) {
            const char c = text[digitPositions[i]];
            if (c < '0' || c > '9') return true;
            digits[i] = c;
        }
        key_ = QString::fromLatin1(digits, 14);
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
    const QByteArrayView start = file.read(0, 12);
    if (start.size() != 12) return -1;
    const bool app1First = quint8(start[2]) == 0xFF && quint8(start[3]) == 0xE1;
    const bool exifHeader = start.sliced(6) == QByteArrayView("Exif\0\0", 6);
    return app1First && exifHeader ? 12 : -1;
}

// Where the TIFF structure holding the date starts; -1 when there is none.
// A CR3 keeps the Exif IFD as the first IFD of a structure of its own.
qint64 tiffBaseOf(const HeaderReader& file, const QString& ext)
{
    if (isTiffExtension(ext)) return 0;
    if (isJpegExtension(ext)) return jpegTiffBase(file);
    switch (RawExif::LayoutOf(ext)) {
    case RawExif::Layout::Tiff:
        return 0;
    case RawExif::Layout::Raf:
        return RawExif::RafTiffBase(HeaderSource(file));
    case RawExif::Layout::Cr3:
        return RawExif::Cr3TiffBases(HeaderSource(file)).ExifIfd;
    case RawExif::Layout::Rw2: {
        const qint64 inJpeg = RawExif::Rw2TiffBase(HeaderSource(file));
        return inJpeg >= 0 ? inJpeg : 0;
    }
    case RawExif::Layout::NotRaw:
        break;
    }
    return -1;
}

bool carriesExif(const QString& ext)
{
    return isTiffExtension(ext) || isJpegExtension(ext) || RawExif::LayoutOf(ext) != RawExif::Layout::NotRaw;
}

// The key of one photo file (not a .kvo), opened relative to dirFd.
QString exifKeyOfPhoto(int dirFd, const QString& path, const QString& name)
{
    const QString ext = ExtensionList::PhotoExtension(name);
    if (!carriesExif(ext)) return DateKeys::NoExifDate;
    const HeaderReader file(dirFd, NativeName(path));
    const qint64 base = tiffBaseOf(file, ext);
    if (base < 0) return DateKeys::NoExifDate;
    ExifDateWalk walk(file, base);
    return walk.run() ? walk.key() : DateKeys::NoExifDate;
}

}  // namespace

QString ExifDateKey(const QString& path)
{
    // A companion names its photo's extension in lower case: find the photo
    // whatever the case of its name.
    QString photoPath = path;
    if (IsKvoName(path)) {
        const QString existing = ExistingBasePhoto(path);
        photoPath = existing.isEmpty() ? KvoToPhotoName(path) : existing;
    }
    return exifKeyOfPhoto(AT_FDCWD, photoPath, photoPath.section(u'/', -1));
}

ExifDateReader::ExifDateReader(const QString& folder)
    : folder_(folder), dirFd_(::open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

ExifDateReader::~ExifDateReader()
{
    if (dirFd_ >= 0) ::close(dirFd_);
}

QString ExifDateReader::Key(const QString& name) const
{
    if (dirFd_ < 0 || name.endsWith(u".kvo", Qt::CaseInsensitive)) return ExifDateKey(folder_ + u'/' + name);
    return exifKeyOfPhoto(dirFd_, name, name);
}
