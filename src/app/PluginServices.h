#pragma once
// Starts the image plug-in host when the main window is made: finds the
// "*.spi" files, loads them in the worker process, adds their extensions to
// the photo extensions, sets which built-in families they claim and makes
// them the decoders' fallback.

#include "decode/SpiLibrary.h"

#include <QList>
#include <QString>

// executableFolder: where the program (and the plug-in worker beside it)
// is installed.
void InstallPluginServices(const QString& programFolder, const QString& executableFolder);
void RemovePluginServices();

// The plug-ins loaded, in load order (empty before Install).
const QList<SpiDescription>& LoadedPlugins();
// The plug-in files found but not loaded, with the reasons (empty before Install).
const QList<SpiRefusal>& RefusedPlugins();
