#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

bool IsInstalledFolder(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    return folder.dirName() == QStringLiteral("bin") && !folder.exists(QStringLiteral("CMakeCache.txt")) &&
           QFileInfo(folder.filePath(QStringLiteral("../share/Kuvolia"))).isDir();
}

QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder)
{
    // An installed copy's folder may be writable (a prefix in the home
    // folder), but settings and caches do not belong beside the programs.
    if (!IsInstalledFolder(executableFolder) && AcceptsNewFiles(executableFolder))
        return QDir::cleanPath(executableFolder);
    return QDir::cleanPath(dataFolder + QStringLiteral("/Kuvolia"));
}

QStringList AdoptEarlierFiles(const QString& from, const QString& to, const QStringList& names)
{
    QStringList copied;
    if (QDir::cleanPath(from) == QDir::cleanPath(to)) return copied;
    for (const QString& name : names) {
        const QString source = from + u'/' + name, target = to + u'/' + name;
        if (QFileInfo::exists(target) || !QFileInfo(source).isFile()) continue;
        if (QFile::copy(source, target)) copied << name;
    }
    return copied;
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
