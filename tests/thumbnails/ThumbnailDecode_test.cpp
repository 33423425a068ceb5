#include "thumbnails/ThumbnailDecode.h"

#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "support/PluginFixture.h"

#include <gtest/gtest.h>

// The plug-ins get what the routing sends them, as in the view, except a
// JPEG: its thumbnail is always read by the built-in decoder at a reduced
// scale, while the view hands the same file to the JPEG plug-in.
TEST(ThumbnailDecode, RoutedFamiliesGoToThePluginsButJpegStaysBuiltIn)
{
    TempFolder dir;
    const QString jpeg = dir.file("a.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(jpeg, SyntheticPhoto(1280, 960), 90));
    const QString bmp = dir.file("b.bmp");
    ASSERT_TRUE(SyntheticPhoto(40, 30).SaveBmp(bmp));
    const QString png = dir.write("c.png", "not really");
    const PluginRouting all{true, true, true};

    RecordingPlugins plugins;
    Dib out;
    ThumbDecode result = DecodeForThumbnail(jpeg, ".jpg", 80, 60, all, out);
    EXPECT_TRUE(result.Decoded);
    EXPECT_EQ(result.ScaleDenom, 4);
    EXPECT_EQ(out.Width(), 320);
    EXPECT_TRUE(plugins.asked.isEmpty());
    ASSERT_TRUE(DecodePhoto(jpeg, ".jpg", out, all));
    EXPECT_EQ(out.Width(), 2);

    result = DecodeForThumbnail(bmp, ".bmp", 80, 60, {}, out);
    EXPECT_TRUE(result.Decoded);
    EXPECT_EQ(out.Width(), 40);
    result = DecodeForThumbnail(bmp, ".bmp", 80, 60, all, out);
    EXPECT_TRUE(result.Decoded);
    EXPECT_FALSE(result.Unreadable);
    EXPECT_EQ(out.Width(), 2);
    result = DecodeForThumbnail(png, ".png", 80, 60, {}, out);
    EXPECT_TRUE(result.Decoded);
    EXPECT_EQ(result.ScaleDenom, 1);
    EXPECT_EQ(out.Width(), 2);
    EXPECT_EQ(plugins.asked, (QStringList{"a.jpg", "b.bmp", "c.png"}));
}

// The strip shows a file cut short as the view does: what arrived, grey
// below; only a file of which no row arrived is unreadable.
TEST(ThumbnailDecode, AFileThatEndsEarlyStillGivesAThumbnail)
{
    TempFolder dir;
    const QByteArray good = JpegCodec::Encode(SyntheticPhoto(640, 480), 90);
    const qsizetype sos = good.indexOf(QByteArray("\xFF\xDA", 2));
    struct Case { const char* name; QByteArray bytes; bool decoded; };
    const Case cases[] = {
        {"no end marker", good.chopped(2), true},
        {"cut in the middle", good.left(good.size() / 2), true},
        {"cut right after the headers", good.left(sos + 30), false},
    };
    for (const Case& c : cases) {
        Dib out;
        const ThumbDecode result = DecodeForThumbnail(dir.write("cut.jpg", c.bytes), ".jpg", 80, 60, {}, out);
        EXPECT_EQ(result.Decoded, c.decoded) << c.name;
        EXPECT_EQ(result.Unreadable, !c.decoded) << c.name;
        if (c.decoded) {
            EXPECT_EQ(out.Width(), 160) << c.name;
        }
    }
}
