/*
 * Chooses a decoder for a photo by its extension: JPEG, BMP and TIFF go to built-in decoders
 * unless the routing sends them to the plug-ins, and any other extension always goes to the
 * plug-ins. The plug-in loader is a function-local static replaced through SetPluginLoader. A
 * failed built-in decode falls through to the plug-ins unless the built-in refused the file.
 */
#include "display/Decoders.h"

#include "display/JpegCodec.h"
#include "display/TiffReader.h"

#include <QFileInfo>

namespace {

PluginLoader& InstalledPluginLoader()
{
    static PluginLoader loader;
    return loader;
}

bool DecodeWithPlugins(const QString& path, Dib& out, QString* error)
{
    const PluginLoader& loader = InstalledPluginLoader();
    // An unset loader is skipped, and an empty picture counts as a failure.
    if (loader && loader(path, out) && !out.IsEmpty()) return true;
    out.Clear();
    // A message already left by a built-in decoder is kept; this one is only a fallback.
    if (error && error->isEmpty()) *error = QStringLiteral("No decoder for this file");
    return false;
}

enum class Family { Jpeg, Bmp, Tiff, Other };

Family FamilyOf(const QString& extension)
{
    if (extension == u".jpg" || extension == u".jpe" || extension == u".jpeg") return Family::Jpeg;
    if (extension == u".bmp") return Family::Bmp;
    if (extension == u".tif" || extension == u".tiff") return Family::Tiff;
    return Family::Other;
}

bool RoutedToPlugins(Family family, const PluginRouting& routing)
{
    switch (family) {
    case Family::Jpeg: return routing.PluginJpeg;
    case Family::Bmp: return routing.PluginBmp;
    case Family::Tiff: return routing.PluginTiff;
    case Family::Other: return true;
    }
    return true;
}

// The built-in decoder of the family; false lets the plug-ins try, except
// where refused is set (the file must not go further).
bool DecodeBuiltIn(Family family, const QString& path, Dib& out, QString* error, bool& refused)
{
    switch (family) {
    case Family::Jpeg:
        // A JPEG failure goes on to the plug-ins with the JPEG error kept.
        return JpegCodec::Decode(path, out, 1, false, error);
    case Family::Bmp:
        if (out.LoadBmp(path)) return true;
        out.Clear();
        if (error) *error = QStringLiteral("Not a readable BMP file");
        return false;
    case Family::Tiff:
        switch (TiffReader::Read(path, out)) {
        case TiffReader::Result::Decoded: return true;
        case TiffReader::Result::Compressed:
            // A compressed TIFF is refused outright, so the plug-ins are never tried.
            refused = true;
            if (error) *error = QStringLiteral("Compressed TIFF files are not supported");
            return false;
        case TiffReader::Result::NoStrips:
            if (error) *error = QStringLiteral("TIFF file without strip offsets");
            return false;
        case TiffReader::Result::Damaged:
            if (error) *error = QStringLiteral("Damaged TIFF file");
            return false;
        }
        return false;
    case Family::Other:
        return false;
    }
    return false;
}

}  // namespace

QString PhotoExtension(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return {};
    // The dot is included, then at most five characters in lower case, e.g. "a.JPEG" gives
    // ".jpeg"; a name without a dot gives an empty string.
    return name.mid(dot).left(5).toLower();
}

bool DecodePhoto(const QString& path, const QString& extension, Dib& out,
                 const PluginRouting& routing, QString* error)
{
    if (error) error->clear();
    // Cut and lowered again so that callers passing a raw extension still match.
    const Family family = FamilyOf(extension.left(5).toLower());
    if (!RoutedToPlugins(family, routing)) {
        bool refused = false;
        if (DecodeBuiltIn(family, path, out, error, refused)) return true;
        if (refused) return false;
    }
    return DecodeWithPlugins(path, out, error);
}

void SetPluginLoader(PluginLoader loader) { InstalledPluginLoader() = std::move(loader); }

QStringList ReadErrorLines(const QString& fileName)
{
    return {QStringLiteral("画像ファイル ") + fileName,
            QStringLiteral("は壊れているか、「Kuvolia」で読み込めない形式です。")};
}
