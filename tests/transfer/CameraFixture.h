#pragma once
// A camera card and a computer folder on real disks: photo files with
// chosen modification times, a private trash, and the shared state pointing
// at the computer folder as photo folder 1.

#include "app/ViewerState.h"
#include "fileops/TrashFixture.h"
#include "support/Fixtures.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "[" << list.join(", ").toStdString() << "]";
}

// Seconds since the epoch of a local date and time.
inline time_t LocalTime(int year, int month, int day, int hour = 12)
{
    return time_t(QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch());
}

inline time_t ModifiedTime(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mtime : 0;
}

class CameraFixture : public TrashFixture {
public:
    CameraFixture() : state(std::make_unique<ViewerState>())
    {
        camera = file("card/DCIM/100CANON");
        computer = file("pc/photos");
        QDir().mkpath(camera);
        QDir().mkpath(computer);
        state->ThumbnailFolder = file("program/Thumbnail");
        state->PhotoFolderPath[1] = state->FolderLastPath[1] = computer;
        state->PhotoFolderNo = 1;
        state->CurrentFolder = computer;
    }

    // A file in folder with its own bytes and modification time.
    QString put(const QString& folder, const QString& name, time_t modified, const QByteArray& bytes = {})
    {
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes.isEmpty() ? "bytes of " + name.toUtf8() : bytes);
        f.close();
        const struct timespec times[2] = {{modified, 0}, {modified, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        return path;
    }

    // Every file below folder with its path relative to it, sorted.
    static QStringList tree(const QString& folder)
    {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    QStringList trashed() const { return tree(file("data/Trash/files")); }

    // The cache picture and rotation file of a photo of photo folder 1.
    QString cachePicture(const QString& photoPath) const
    {
        const QFileInfo info(photoPath);
        return ThumbCacheFile(*state, 1, info.path(), info.fileName());
    }

    std::unique_ptr<ViewerState> state;
    QString camera, computer;
    ScriptedDialogs dialogs;
};
