#include "decode/Decoders.h"

#include "decode/ColourManagement.h"
#include "decode/JpegCodec.h"
#include "decode/TiffReader.h"

#include <mutex>

namespace {

// The slot and its lock: plug-ins were written for one caller at a time, and
// thumbnails and the photo ahead are decoded on worker threads, so calls take
// turns. The slot changes only under the same lock, so a loader removed
// while a worker waits for its turn is never called empty, and one in use
// is not destroyed under it.
struct LoaderSlot {
    std::mutex oneAtATime;
    PluginLoader loader;
};

LoaderSlot& InstalledPluginLoader()
{
    static LoaderSlot slot;
    return slot;
}

bool DecodeWithPlugins(const QString& path, Dib& out, QString* error)
{
    LoaderSlot& slot = InstalledPluginLoader();
    bool decoded = false;
    {
        const std::lock_guard guard(slot.oneAtATime);
        if (slot.loader) decoded = slot.loader(path, out);
    }
    if (decoded && !out.IsEmpty()) return true;
    out.Clear();
    if (error && error->isEmpty()) *error = QStringLiteral("No decoder for this file");
    return false;
}

// The built-in decoder of the family; false lets the plug-ins try, except
// where refused is set (the file must not go further).
bool DecodeBuiltIn(DecoderFamily family, const QString& path, Dib& out, QString* error,
                   bool& refused)
{
    switch (family) {
    case DecoderFamily::Jpeg:
        return JpegCodec::Decode(path, out, 1, false, error);
    case DecoderFamily::Bmp:
        if (out.LoadBmp(path)) return true;
        out.Clear();
        if (error) *error = QStringLiteral("Not a readable BMP file");
        return false;
    case DecoderFamily::Tiff:
        switch (TiffReader::Read(path, out)) {
        case TiffReader::Result::Decoded: return true;
        case TiffReader::Result::Compressed:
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
    case DecoderFamily::Other:
        return false;
    }
    return false;
}

}  // namespace

bool DecodePhoto(const QString& path, const QString& extension, Dib& out,
                 const PluginRouting& routing, QString* error)
{
    if (error) error->clear();
    const DecoderFamily family = FamilyOfExtension(extension);
    bool decoded = false;
    if (!RoutedToPlugins(family, routing, DecoderUse::View)) {
        bool refused = false;
        decoded = DecodeBuiltIn(family, path, out, error, refused);
        if (refused) return false;
    }
    if (!decoded && !DecodeWithPlugins(path, out, error)) return false;
    // Once, here: the view, zoom, slideshow, panorama and export all take
    // these pixels.
    ColourManagement::ToDisplay(path, out);
    return true;
}

void SetPluginLoader(PluginLoader loader)
{
    LoaderSlot& slot = InstalledPluginLoader();
    const std::lock_guard guard(slot.oneAtATime);
    slot.loader = std::move(loader);
}

namespace {
// Read by every decode, on any thread, while the window may be installing
// or removing the plug-ins (as it closes with a photo ahead being decoded).
struct RoutingSlot {
    std::mutex lock;
    PluginRouting routing;
};
RoutingSlot& RoutingInUse()
{
    static RoutingSlot slot;
    return slot;
}
}  // namespace

void SetPluginRouting(const PluginRouting& routing)
{
    RoutingSlot& slot = RoutingInUse();
    const std::lock_guard guard(slot.lock);
    slot.routing = routing;
}

PluginRouting InstalledPluginRouting()
{
    RoutingSlot& slot = RoutingInUse();
    const std::lock_guard guard(slot.lock);
    return slot.routing;
}

QStringList ReadErrorLines(const QString& fileName)
{
    return {QStringLiteral("画像ファイル ") + fileName,
            QStringLiteral("は壊れているか、「Kuvolia」で読み込めない形式です。")};
}
