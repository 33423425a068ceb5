#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ProgramFolders {

bool AcceptsNewFiles(const QString& folder)
{
    // Permission bits do not tell: root passes them on a read-only medium,
    // and an access-control list may refuse what they allow.
    QTemporaryFile probe(folder + QStringLiteral("/.kuvolia-probe-XXXXXX"));
    return probe.open();
}

QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder)
{
    if (AcceptsNewFiles(executableFolder)) return QDir::cleanPath(executableFolder);
    return QDir::cleanPath(dataFolder + QStringLiteral("/Kuvolia"));
}

QString ResolveProgramFolder()
{
    const QString overridden = qEnvironmentVariable("KUVOLIA_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) return QDir::cleanPath(QDir(overridden).absolutePath());
    return ChooseProgramFolder(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString FindDataFile(const QString& programFolder, const QString& relativePath)
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        programFolder + '/' + relativePath,
        executableFolder + '/' + relativePath,
        executableFolder + QStringLiteral("/../share/Kuvolia/") + relativePath,
    };
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    return candidates.first();
}

namespace {
QString Location(QStandardPaths::StandardLocation location)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}
}  // namespace

QString Desktop() { return Location(QStandardPaths::DesktopLocation); }
QString Documents() { return Location(QStandardPaths::DocumentsLocation); }
QString Pictures() { return Location(QStandardPaths::PicturesLocation); }
QString UserPrograms() { return Location(QStandardPaths::ApplicationsLocation); }
QString AllUsersPrograms() { return QStringLiteral("/usr/share/applications"); }

QString FirstPhotoFolder(const QString& pictures, const QString& documents, const QString& desktop)
{
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    // Many Linux homes have no desktop folder: the home folder stands in, so
    // a first run does not start by reporting a missing photo folder.
    if (desktop.isEmpty() || QFileInfo(desktop).isDir()) return desktop;
    return QDir::homePath();
}

}  // namespace ProgramFolders
