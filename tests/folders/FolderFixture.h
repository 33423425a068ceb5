#pragma once
// A temporary photo folder for the photo list tests.

#include "support/Fixtures.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <sys/time.h>

class PhotoFolder : public TempFolder {
public:
    // Writes a file and gives it a last-write time (local time).
    QString add(const QString& name, const QByteArray& bytes = "x",
                const QDateTime& modified = QDateTime(QDate(2022, 6, 1), QTime(12, 0, 0)))
    {
        const QString path = write(name, bytes);
        setModified(path, modified);
        return path;
    }

    static void setModified(const QString& path, const QDateTime& modified)
    {
        const timeval times[2] = {{time_t(modified.toSecsSinceEpoch()), 0},
                                  {time_t(modified.toSecsSinceEpoch()), 0}};
        ::utimes(QFile::encodeName(path).constData(), times);
    }
};
