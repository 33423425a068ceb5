#pragma once
// A stand-in for the image plug-in host: records the files it is asked for
// and, while accept is set, answers each with a 2x2 picture.

#include "decode/Decoders.h"

#include <QFileInfo>
#include <QStringList>

struct RecordingPlugins {
    QStringList asked;  // file names, in order
    bool accept = true;
    RecordingPlugins()
    {
        SetPluginLoader([this](const QString& path, Dib& out) {
            asked << QFileInfo(path).fileName();
            if (accept) out.SetSize(2, 2);
            return accept;
        });
    }
    ~RecordingPlugins() { SetPluginLoader({}); }
    RecordingPlugins(const RecordingPlugins&) = delete;
    RecordingPlugins& operator=(const RecordingPlugins&) = delete;
};
