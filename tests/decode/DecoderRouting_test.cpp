/*
 * Checks the routing helpers that need no files: how a file name gives a lower-case extension of
 * at most five characters, how an extension maps to a decoder family, and which combinations of
 * family, flags and use send a photo to the plug-ins instead of the built-in decoders. Each test
 * walks a table of cases and tags any failure with its case, so the failing entry is named.
 */
#include "decode/DecoderRouting.h"

#include <gtest/gtest.h>

#include <array>

TEST(DecoderRouting, PhotoExtensionIsLowerCaseAndAtMostFiveCharacters)
{
    // Only the last dot counts: "a.b.Jpeg" gives ".jpeg" and "x.jpegxl" is cut to ".jpeg", while
    // "dir.d/noext" gives an empty extension because its only dot lies in the folder part.
    const std::pair<const char*, const char*> cases[] = {
        {"IMG_0001.JPG", ".jpg"}, {"a.b.Jpeg", ".jpeg"}, {"x.jpegxl", ".jpeg"},
        {"dir.d/noext", ""}, {"scan.TIFF", ".tiff"}, {"photo_jpg-002.KVO", ".kvo"},
    };
    for (const auto& [name, extension] : cases)
        EXPECT_EQ(PhotoExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;
}

TEST(DecoderRouting, FamilyOfExtensionCutsToFiveCharactersInLowerCase)
{
    // The five characters include the dot, so ".JPEGX" is cut to ".jpeg" and counts as Jpeg, while
    // ".bmpx" and ".tifx" stay whole and fall to Other; "jpg" without its leading dot is Other
    // too.
    const std::pair<const char*, DecoderFamily> cases[] = {
        {".jpg", DecoderFamily::Jpeg},   {".jpe", DecoderFamily::Jpeg},
        {".jpeg", DecoderFamily::Jpeg},  {".JPEGX", DecoderFamily::Jpeg},
        {".Jpg", DecoderFamily::Jpeg},   {".bmp", DecoderFamily::Bmp},
        {".BMP", DecoderFamily::Bmp},    {".tif", DecoderFamily::Tiff},
        {".tiff", DecoderFamily::Tiff},  {".TIFF2", DecoderFamily::Tiff},
        {".bmpx", DecoderFamily::Other}, {".tifx", DecoderFamily::Other},
        {".jp", DecoderFamily::Other},   {".png", DecoderFamily::Other},
        {".kvo", DecoderFamily::Other},  {"", DecoderFamily::Other},
        {"jpg", DecoderFamily::Other},
    };
    for (const auto& [extension, family] : cases)
        EXPECT_EQ(FamilyOfExtension(QString::fromUtf8(extension)), family) << extension;
}

// Each flag moves only its own family; Other always goes to the plug-ins; the
// thumbnails ignore PluginJpeg.
TEST(DecoderRouting, FlagsRouteTheirFamilyToThePlugins)
{
    using U = DecoderUse;
    const struct {
        const char* name;
        PluginRouting routing;
        U use;
        // Indexed in the order of the families array below; the three routing flags read Jpeg,
        // Bmp, Tiff, as the case names show.
        std::array<bool, 4> plugins;  // Jpeg, Bmp, Tiff, Other
    } cases[] = {
        {"none, view", {}, U::View, {false, false, false, true}},
        {"none, thumbnail", {}, U::Thumbnail, {false, false, false, true}},
        {"jpeg, view", {true, false, false}, U::View, {true, false, false, true}},
        {"jpeg, thumbnail", {true, false, false}, U::Thumbnail, {false, false, false, true}},
        {"bmp, view", {false, true, false}, U::View, {false, true, false, true}},
        {"bmp, thumbnail", {false, true, false}, U::Thumbnail, {false, true, false, true}},
        {"tiff, view", {false, false, true}, U::View, {false, false, true, true}},
        {"tiff, thumbnail", {false, false, true}, U::Thumbnail, {false, false, true, true}},
        {"all, view", {true, true, true}, U::View, {true, true, true, true}},
        {"all, thumbnail", {true, true, true}, U::Thumbnail, {false, true, true, true}},
    };
    const DecoderFamily families[] = {DecoderFamily::Jpeg, DecoderFamily::Bmp,
                                      DecoderFamily::Tiff, DecoderFamily::Other};
    for (const auto& c : cases)
        for (size_t f = 0; f < 4; ++f)
            EXPECT_EQ(RoutedToPlugins(families[f], c.routing, c.use), c.plugins[f])
                << c.name << ", family " << f;
}
