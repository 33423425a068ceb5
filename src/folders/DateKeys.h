#pragma once
// The 14-character sort keys yyyymmddhhnnss of the photo list: the file's
// last-write time and the Exif shooting time.

#include <QString>
#include <sys/types.h>

namespace DateKeys {
inline const QString NoFileDate = QStringLiteral("00000000000000");  // not a file on disk
inline const QString NoExifDate = QStringLiteral("99999999999999");  // sorts after every date
}  // namespace DateKeys

// Last-write time of path in local time; NoFileDate when there is no such file.
QString FileDateKey(const QString& path);
// The same for a modification time already read (seconds since the epoch).
QString FileDateKeyFromTime(time_t modified);

// DateTimeOriginal of a JPEG (Exif APP1 right after the start marker), a
// TIFF or a camera RAW; a .kvo path is read through its base photo. NoExifDate when the file
// has no such tag, cannot be read or ends too early.
QString ExifDateKey(const QString& path);

// ExifDateKey for many files of one folder: the folder is opened once and
// each photo relative to it.
class ExifDateReader {
public:
    explicit ExifDateReader(const QString& folder);
    ~ExifDateReader();
    ExifDateReader(const ExifDateReader&) = delete;
    ExifDateReader& operator=(const ExifDateReader&) = delete;

    QString Key(const QString& name) const;

private:
    QString folder_;
    int dirFd_;
};
