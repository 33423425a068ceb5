/*
 * Finds the viewer's program folder and deletes the files the viewer makes there. ProgramFolder
 * takes the environment override, else the executable's folder when it is not an installed bin
 * folder and is writable, else Kuvolia under GenericDataLocation. DeleteTree removes depth first
 * without following links, and RemoveViewerFiles uses it on Temp and Thumbnail, then removes the
 * two settings files.
 */
#include "uninstaller/Uninstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Uninstaller {

QString ProgramFolder()
{
    const QString overridden = qEnvironmentVariable("KUVOLIA_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) return QDir::cleanPath(QDir(overridden).absolutePath());
    // The viewer's rule: an installed copy (bin/ beside share/Kuvolia, not a
    // build folder) keeps its files in the data folder, others beside it.
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QDir folder(executableFolder);
    // Installed means: named bin, no CMakeCache.txt inside it, and ../share/Kuvolia is a folder,
    // as with a bin folder beside share/Kuvolia.
    const bool installed = folder.dirName() == QStringLiteral("bin") &&
                           !folder.exists(QStringLiteral("CMakeCache.txt")) &&
                           QFileInfo(folder.filePath(QStringLiteral("../share/Kuvolia"))).isDir();
    if (!installed && QFileInfo(executableFolder).isWritable()) return executableFolder;
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Kuvolia"));
}

bool DeleteTree(const QString& path)
{
    const QFileInfo info(path);
    // A link, even one to a folder, and a plain file are removed themselves; a link's target is
    // left alone.
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    bool ok = true;
    const QDir dir(path);
    const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // DeleteTree is called before && ok, so every entry is tried even after a failure, and ok
    // stays false once any entry fails.
    for (const QString& name : entries) ok = DeleteTree(dir.filePath(name)) && ok;
    // rmdir fails when anything remains, which makes the result false.
    return QDir().rmdir(path) && ok;
}

void RemoveViewerFiles(const QString& folder)
{
    for (const char* name : {"Temp", "Thumbnail"}) {
        const QString path = folder + '/' + QLatin1String(name);
        const QFileInfo info(path);
        // A link in place of either folder is removed as a link and never entered.
        if (info.isSymLink()) QFile::remove(path);
        else if (info.isDir()) DeleteTree(path);
    }
    QFile::remove(folder + QStringLiteral("/Kuvolia-ini.dat"));
    QFile::remove(folder + QStringLiteral("/Kuvolia-opt.dat"));  // the viewer's own choices
}

}  // namespace Uninstaller
