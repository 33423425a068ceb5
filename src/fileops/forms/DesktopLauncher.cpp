/*
 * Implements Launcher with Qt: QProcess starts a detached program, and QDesktopServices opens a
 * local path with its default handler.
 */
#include "fileops/forms/DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool DesktopLauncher::StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::OpenWithDefault(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
