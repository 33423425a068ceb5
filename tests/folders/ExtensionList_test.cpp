/*
 * Checks the photo extension list and the companion names. The list starts with seven built-in
 * formats at indexes 1 to 7. Plugin patterns add extensions up to MaxCount and report which
 * built-in formats a plugin also claims. Companion .kvo names map to photo names and back.
 */
#include "folders/CompanionNames.h"
#include "kvo/KvoNames.h"
#include "folders/ExtensionList.h"

#include <gtest/gtest.h>

TEST(ExtensionList, StartsWithTheBuiltInFormats)
{
    const ExtensionList list;
    // Indexes start at 1, so at(1) and at(7) are the first and last of the seven built-in entries.
    ASSERT_EQ(list.ExtensionCount(), 7);
    EXPECT_EQ(list.at(1), ".kvo");
    EXPECT_EQ(list.at(7), ".tiff");
    for (const char* ext : {".jpg", ".jpe", ".jpeg", ".bmp", ".tif"}) EXPECT_TRUE(list.Contains(ext)) << ext;
    EXPECT_FALSE(list.Contains(".png"));
    EXPECT_FALSE(list.Contains(""));
}

TEST(ExtensionList, PhotoExtensionIsLowerCaseAndCutToFiveCharacters)
{
    // The text after the last dot is lowered and cut to five characters, dot included: "IMG.JPEG2"
    // gives ".jpeg2", then ".jpeg". A name without a dot gives an empty extension.
    EXPECT_EQ(ExtensionList::PhotoExtension("IMG.JPEG2"), ".jpeg");
    EXPECT_EQ(ExtensionList::PhotoExtension("a.b.TiF"), ".tif");
    EXPECT_EQ(ExtensionList::PhotoExtension(".hidden.jpg"), ".jpg");
    EXPECT_EQ(ExtensionList::PhotoExtension("noext"), "");
}

TEST(ExtensionList, PluginPatternsAddExtensionsAndNameClaimedFormats)
{
    ExtensionList list;
    const PluginFormats formats = list.AddPluginPatterns("*.PIC;*.mag;;*.jpg;*.webpx");
    EXPECT_TRUE(formats.PluginJpeg);
    EXPECT_FALSE(formats.PluginBmp);
    EXPECT_FALSE(formats.PluginTiff);
    // Seven built-ins plus .pic, .mag, .jpg and .webp (cut from .webpx) make 11. So the claimed
    // .jpg is listed again rather than skipped.
    ASSERT_EQ(list.ExtensionCount(), 11);  // the empty pattern adds nothing
    EXPECT_EQ(list.at(8), ".pic");
    EXPECT_EQ(list.at(11), ".webp");
    EXPECT_TRUE(list.Contains(".mag"));
    EXPECT_FALSE(list.Contains(""));

    EXPECT_TRUE(list.AddPluginPatterns("*.bmp").PluginBmp);
    EXPECT_TRUE(list.AddPluginPatterns("*.tif").PluginTiff);

    QStringList many;
    // Two thousand patterns overflow the list, and it stops growing at MaxCount.
    for (int i = 0; i < 2000; ++i) many << QStringLiteral("*.e%1").arg(i);
    list.AddPluginPatterns(many.join(u';'));
    EXPECT_EQ(list.ExtensionCount(), ExtensionList::MaxCount);

    // Reset drops every plugin entry and returns to the seven built-ins.
    list.Reset();
    EXPECT_EQ(list.ExtensionCount(), 7);
    EXPECT_FALSE(list.Contains(".pic"));
}

TEST(CompanionNames, MapPhotosToCompanionsAndBack)
{
    // The last dot becomes an underscore, the extension is lowered and ".kvo" is added. Earlier
    // dots stay, and the extension is not cut to five characters here.
    EXPECT_EQ(DefaultCompanionName("A.JPG"), "A_jpg.kvo");
    EXPECT_EQ(DefaultCompanionName("trip.2020.Jpeg2"), "trip.2020_jpeg2.kvo");

    // Going back, the text after the last underscore becomes the extension with its case kept, and
    // a "-002" suffix is dropped. A name with no underscore, or not ending in .kvo in any case,
    // comes back unchanged.
    const std::pair<const char*, const char*> backToPhoto[] = {
        {"/p/IMG_0001_JPG-002.kvo", "/p/IMG_0001.JPG"},
        {"/p/trip_jpg.KVO", "/p/trip.jpg"},
        {"/p/nounderscore.kvo", "/p/nounderscore.kvo"},
        {"/p/plain.jpg", "/p/plain.jpg"},
        {"rel_tif.kvo", "rel.tif"},
    };
    for (const auto& [kvo, photo] : backToPhoto) EXPECT_EQ(KvoToPhotoName(kvo), photo) << kvo;
}
