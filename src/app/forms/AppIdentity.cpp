/*
 * Sets the application name, desktop file name and window icon from a resource image.
 */
#include "app/forms/AppIdentity.h"

#include <QApplication>
#include <QIcon>

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Kuvolia"));
    QApplication::setDesktopFileName(QStringLiteral("kuvolia"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kuvolia.png")));
}
