/*
 * Cuts a file name down to its extension, sorts extensions into decoder families, and decides for
 * each family and use whether the plug-ins decode it.
 */
#include "decode/DecoderRouting.h"

#include <QFileInfo>

QString PhotoExtension(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return {};
    // mid keeps the dot and left(5) cuts "x.jpegx" to ".jpeg"; "a.TIFF" gives ".tiff".
    return name.mid(dot).left(5).toLower();
}

DecoderFamily FamilyOfExtension(const QString& extension)
{
    const QString ext = extension.left(5).toLower();
    if (ext == u".jpg" || ext == u".jpe" || ext == u".jpeg") return DecoderFamily::Jpeg;
    if (ext == u".bmp") return DecoderFamily::Bmp;
    if (ext == u".tif" || ext == u".tiff") return DecoderFamily::Tiff;
    return DecoderFamily::Other;
}

bool RoutedToPlugins(DecoderFamily family, const PluginRouting& routing, DecoderUse use)
{
    switch (family) {
    // JPEG goes to a plug-in only for the view, and only when one claims it.
    case DecoderFamily::Jpeg: return use == DecoderUse::View && routing.PluginJpeg;
    case DecoderFamily::Bmp: return routing.PluginBmp;
    case DecoderFamily::Tiff: return routing.PluginTiff;
    case DecoderFamily::Other: return true;
    }
    return true;
}
