#pragma once
// Which decoder a photo goes to, by its extension: a built-in reader (JPEG,
// BMP, TIFF) or the image plug-ins. The view and the thumbnails both route
// through here, so a format cannot go one way in one and another way in the
// other by accident.

#include <QString>

// Families that a plug-in declared at start-up; those go to the plug-ins
// instead of the built-in decoder.
struct PluginRouting {
    bool PluginJpeg = false;
    bool PluginBmp = false;
    bool PluginTiff = false;
};

// The extension used to choose a decoder: lower case, at most 5 characters
// including the dot (".jpeg" of "x.jpegx"). Empty when the name has none.
QString PhotoExtension(const QString& fileName);

enum class DecoderFamily { Jpeg, Bmp, Tiff, Other };

// The family of an extension; it is cut and lower-cased as PhotoExtension
// does, so ".JPEGX" is a JPEG.
DecoderFamily FamilyOfExtension(const QString& extension);

// What the picture is decoded for. The thumbnails keep JPEG on the built-in
// decoder even when a plug-in declares it: only that decoder reads at 1/2 and
// 1/4 scale, which is what keeps the strip fast.
enum class DecoderUse { View, Thumbnail };

// Whether a family goes straight to the plug-ins, skipping its built-in
// decoder. Formats without a built-in decoder always do.
bool RoutedToPlugins(DecoderFamily family, const PluginRouting& routing, DecoderUse use);
