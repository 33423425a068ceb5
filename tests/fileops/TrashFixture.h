#pragma once
// A private desktop trash for one test: HOME and XDG_DATA_HOME point below a
// temporary folder (the same file system as the test's files, so the home
// trash is the one used), and the working folder moves there too, to see
// anything that lands beside it. All three are put back afterwards.

#include "support/Fixtures.h"

#include <QDir>
#include <QFile>

class TrashFixture : public TempFolder {
public:
    // dataHome is relative to the temporary folder and need not exist.
    explicit TrashFixture(const QString& dataHome = QStringLiteral("data"))
        : oldHome_(qgetenv("HOME")), hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          oldDataHome_(qgetenv("XDG_DATA_HOME")), oldCurrent_(QDir::currentPath())
    {
        QDir().mkpath(file("home"));
        QDir().mkpath(file("work"));
        qputenv("HOME", QFile::encodeName(file("home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(file(dataHome)));
        QDir::setCurrent(file("work"));
    }
    ~TrashFixture()
    {
        QDir::setCurrent(oldCurrent_);
        qputenv("HOME", oldHome_);
        if (hadDataHome_) qputenv("XDG_DATA_HOME", oldDataHome_);
        else qunsetenv("XDG_DATA_HOME");
    }
    TrashFixture(const TrashFixture&) = delete;
    TrashFixture& operator=(const TrashFixture&) = delete;

    // Whatever appeared in the working folder.
    QStringList workFolderEntries() const
    {
        return QDir(file("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    QByteArray oldHome_;
    bool hadDataHome_;
    QByteArray oldDataHome_;
    QString oldCurrent_;
};
