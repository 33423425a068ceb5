#pragma once
// Choosing the decoder of a photo by its extension and decoding it into the
// source bitmap: built-in JPEG (full size, best quality), BMP and TIFF
// readers, and the image plug-ins for everything else (DecoderRouting.h
// says which goes where).

#include "decode/DecoderRouting.h"
#include "platform/Dib.h"

#include <QString>
#include <QStringList>
#include <functional>

// Decodes the photo at path into out. extension is cut and lower-cased as
// PhotoExtension does. A built-in decoder that fails hands the file to the
// plug-ins, except a compressed TIFF, which is refused. Returns false when no
// decoder could read the file; out is then empty and error (if given) says
// why, for the log.
bool DecodePhoto(const QString& path, const QString& extension, Dib& out,
                 const PluginRouting& routing = {}, QString* error = nullptr);

// ---- Image plug-in host slot -------------------------------------------
// The plug-in host installs its loader here; it gets the path and fills the
// bitmap, returning false when no plug-in takes the file. Until one is
// installed, a file that no built-in decoder takes is a read error.
using PluginLoader = std::function<bool(const QString& path, Dib& out)>;
void SetPluginLoader(PluginLoader loader);
// The built-in families the loaded plug-ins claim (set at start-up, with
// the loader); the view's decoding routes by them.
void SetPluginRouting(const PluginRouting& routing);
PluginRouting InstalledPluginRouting();

// The lines of the read-error message for a photo.
QStringList ReadErrorLines(const QString& fileName);
