/*
 * Decides which files of a folder a transfer takes, by a lower-cased extension of up to four
 * characters and by file type. It also builds the date folder name and the progress line, percent
 * and caption shown during a run. ListAdmittedFiles reads the folder by native names and checks
 * each entry's name, type and AppleDouble status.
 */
#include "transfer/TransferRules.h"

#include "decode/RawExif.h"
#include "folders/AppleDouble.h"
#include "platform/NativeNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Transfer {

namespace {

// The lower-cased extension with its dot, cut to four characters.
QString shortExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "IMG.JPEG" gives ".jpe" and "a.TIFF" gives ".tif"; a name with no dot gives an empty string,
    // which matches no extension.
    return dot < 0 ? QString() : name.mid(dot, 4).toLower();
}

bool isPlainFile(DIR* dir, const dirent* entry)
{
    if (entry->d_type == DT_REG) return true;
    // Some file systems report no type in readdir; only then is the entry stat'ed, without
    // following links, so a link to a file is still left out.
    if (entry->d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool IsMovieName(const QString& name)
{
    const QString ext = shortExtension(name);
    return ext == u".mov" || ext == u".avi" || ext == u".mpg" || ext == u".mpe";
}

// RAW files travel with the camera's JPEGs, whether or not a plug-in to show
// them is installed: they are the photographer's originals.
bool IsRawName(const QString& name)
{
    return RawExif::IsCameraRaw(shortExtension(name));
}

bool IsAdmittedName(const QString& name, bool withMovies)
{
    const QString ext = shortExtension(name);
    if (ext == u".jpg" || ext == u".jpe" || ext == u".bmp" || ext == u".tif" || IsRawName(name)) return true;
    return withMovies && IsMovieName(name);
}

QStringList ListAdmittedFiles(const QString& folder, bool withMovies)
{
    QStringList names;
    DIR* dir = ::opendir(NativeName(folder).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = NameFromNative(entry->d_name);
        // The name test runs first, so only candidate names can cost a stat.
        if (IsAdmittedName(name, withMovies) && isPlainFile(dir, entry) && !IsAppleDoubleFile(::dirfd(dir), entry->d_name))
            names << name;
    }
    ::closedir(dir);
    return names;
}

bool IsLockedFile(const QString& path)
{
    struct stat info {};
    // A file that cannot be stat'ed counts as not locked, so it is not skipped as locked.
    if (::stat(NativeName(path).constData(), &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

QString DateFolderNameFromTime(time_t modified)
{
    struct tm local {};
    if (!localtime_r(&modified, &local)) return QStringLiteral("00-0000");
    const int year = local.tm_year + 1900;
    // A time localtime_r cannot convert, or a year outside 0..9999, gives the same "00-0000" as an
    // unreadable file.
    if (year < 0 || year > 9999) return QStringLiteral("00-0000");
    return QStringLiteral("%1-%2%3")
        .arg(year % 100, 2, 10, QChar(u'0'))
        .arg(local.tm_mon + 1, 2, 10, QChar(u'0'))
        .arg(local.tm_mday, 2, 10, QChar(u'0'));
}

QString DateFolderName(const QString& path)
{
    struct stat info {};
    if (::stat(NativeName(path).constData(), &info) != 0) return QStringLiteral("00-0000");
    return DateFolderNameFromTime(info.st_mtime);
}

QString CountLine(int remaining, const QString& name)
{
    // U+FF10 is the full-width digit zero, so 5 becomes "５"; 0, 10 and above stay in ASCII digits.
    const QString count = remaining >= 1 && remaining <= 9 ? QString(QChar(0xFF10 + remaining))
                                                           : QString::number(remaining);
    return QStringLiteral("あと") + count + QStringLiteral("枚です 「") + DisplayName(name) + QStringLiteral("」を転送");
}

int ProgressPercent(int remaining, int total)
{
    if (remaining == 1 || total <= 0) return 100;
    // With 3 of 10 left: 100 - int(30 + 0.5) = 70. A total of zero or less returns before the
    // division.
    return 100 - int(double(remaining) / total * 100 + 0.5);
}

QString CaptionStep(int tick)
{
    static const QString steps[] = {QStringLiteral("転送しています。。"), QStringLiteral("転送しています。。。"),
                                    QStringLiteral("転送しています。")};
    return steps[tick % 3];
}

}  // namespace Transfer
