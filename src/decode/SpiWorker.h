#pragma once
// The plug-in worker: the process that loads the image plug-ins and decodes
// through them on the viewer's behalf (PluginHost.h starts it).

#include "decode/SpiLibrary.h"

#include <QByteArray>
#include <QStringList>

// Loads the plug-ins in order, reports each over the socket, then answers
// decode requests until the viewer closes the socket. Returns the exit code.
int RunSpiWorker(int fd, const QStringList& pluginPaths);

QByteArray PackDescription(const SpiDescription& description);
bool UnpackDescription(const QByteArray& bytes, SpiDescription& description);
