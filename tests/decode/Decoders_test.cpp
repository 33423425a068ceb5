/*
 * Drives DecodePhoto end to end on files written to a temporary folder: built-in decoders chosen
 * by the extension argument, fallback to and routing through plug-ins, a plug-in loader removed
 * while threads decode, hostile BMP headers, and the wording of the read error. A RecordingPlugins
 * object stands for the plug-ins: its asked list holds the file names they were handed, in call
 * order, and with accept false they refuse.
 */
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "support/PluginFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A 2x2 uncompressed TIFF; compression and the strip entry can be changed.
QByteArray SmallTiff(uint16_t compression, bool withStrips)
{
    // Little-endian TIFF header whose first directory starts at offset 8, right after the header.
    QByteArray f("II*\0\x08\0\0\0", 8);
    auto u16 = [&](uint16_t v) { f += char(v); f += char(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
    // Each directory entry is 12 bytes (tag, type, count, value). Without the strip entry the file
    // gives no place for its pixels, which the built-in decoder cannot read.
    const uint16_t entries = withStrips ? 4 : 3;
    u16(entries);
    u16(256); u16(3); u32(1); u32(2);
    u16(257); u16(3); u32(1); u32(2);
    u16(259); u16(3); u32(1); u32(compression);
    // The strip offset is 8 header + 2 count + entries * 12 + 4 for the zero next-directory link,
    // e.g. 62 with four entries, which is exactly where the 12 grey bytes are appended.
    if (withStrips) { u16(273); u16(4); u32(1); u32(8 + 2 + entries * 12 + 4); }
    u32(0);
    f += QByteArray(12, char(0x80));
    return f;
}

}  // namespace

TEST(Decoders, BuiltInDecodersFollowTheExtension)
{
    TempFolder dir;
    const Dib photo = SyntheticPhoto(48, 32);
    // The upper-case six-character extension still reaches the JPEG decoder, because
    // PhotoExtension cuts it to ".jpeg".
    const QString jpeg = dir.file("A.JPEGX");
    ASSERT_TRUE(JpegCodec::EncodeToFile(jpeg, photo, 90));
    const QString bmp = dir.file("b.Bmp");
    ASSERT_TRUE(photo.SaveBmp(bmp));
    const QString tiff = dir.write("c.tif", SmallTiff(1, true));

    Dib out;
    QString error;
    ASSERT_TRUE(DecodePhoto(jpeg, PhotoExtension(jpeg), out, {}, &error)) << error.toStdString();
    EXPECT_EQ(out.Width(), 48);
    ASSERT_TRUE(DecodePhoto(bmp, PhotoExtension(bmp), out));
    EXPECT_TRUE(out == photo);
    // The extension argument, not the file name, chooses the decoder, and its case does not
    // matter.
    ASSERT_TRUE(DecodePhoto(tiff, ".TIF", out));
    EXPECT_EQ(out.Width(), 2);
    // A JPEG named .bmp is not a BMP, and no plug-in is installed.
    EXPECT_FALSE(DecodePhoto(jpeg, ".bmp", out, {}, &error));
    // A failed decode leaves the output empty and fills the error text.
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(Decoders, PluginsGetOtherFormatsRoutedFamiliesAndFailedFiles)
{
    TempFolder dir;
    const QString jpeg = dir.file("a.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(jpeg, SyntheticPhoto(16, 16), 90));
    const QString png = dir.write("p.png", "not really");
    const QString stripless = dir.write("s.tif", SmallTiff(1, false));
    const QString compressed = dir.write("z.tif", SmallTiff(5, true));
    const QString brokenBmp = dir.write("k.bmp", "BM broken");

    RecordingPlugins plugins;
    Dib out;
    // The PNG has no built-in decoder; the stripless TIFF and the broken BMP fail in theirs. All
    // three fall back to the plug-ins and succeed.
    EXPECT_TRUE(DecodePhoto(png, ".png", out));
    EXPECT_TRUE(DecodePhoto(stripless, ".tif", out));
    EXPECT_TRUE(DecodePhoto(brokenBmp, ".bmp", out));
    // With the Jpeg flag set, even a valid JPEG goes to the plug-ins.
    EXPECT_TRUE(DecodePhoto(jpeg, ".jpg", out, PluginRouting{true, false, false}));
    EXPECT_EQ(out.Width(), 2);  // the plug-in's picture, not the JPEG
    // The TIFF with compression 5 fails without being handed to the plug-ins, and the unrouted
    // JPEG decodes built-in; neither appears in the asked list.
    EXPECT_FALSE(DecodePhoto(compressed, ".tif", out));
    EXPECT_TRUE(DecodePhoto(jpeg, ".jpg", out));
    EXPECT_EQ(plugins.asked, (QStringList{"p.png", "s.tif", "k.bmp", "a.jpg"}));

    // Once the plug-ins refuse, the fallback becomes a read error with an empty output and an
    // error text.
    plugins.accept = false;
    QString error;
    EXPECT_FALSE(DecodePhoto(png, ".png", out, {}, &error));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The plug-ins removed (the window closing) while one worker is inside a
// plug-in and another waits for its turn: the waiting one gets the loader
// or finds none, never an empty one to call (which threw and ended the
// program).
TEST(Decoders, APluginLoaderRemovedWhileWorkersDecodeIsNeverCalledEmpty)
{
    TempFolder dir;
    const QString png = dir.write("p.png", "not really");
    // The loader sets inside before sleeping, so the main thread knows the first worker stays
    // inside the plug-in for about 200 ms.
    std::atomic<bool> inside{false};
    SetPluginLoader([&](const QString&, Dib& out) {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        out.SetSize(2, 2);
        return true;
    });
    bool first = false;
    std::thread busy([&] {
        Dib out;
        first = DecodePhoto(png, ".png", out);
    });
    while (!inside) std::this_thread::yield();
    std::thread waiting([&] {
        Dib out;
        DecodePhoto(png, ".png", out);  // either answer is right
    });
    // The pause lets the second worker reach its wait before the loader is cleared, while the
    // first is still inside.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the second waits for its turn
    SetPluginLoader({});
    busy.join();
    waiting.join();
    EXPECT_TRUE(first) << "the decode under way finishes";
    Dib out;
    // With the loader cleared there is no plug-in left, so a PNG cannot be read.
    EXPECT_FALSE(DecodePhoto(png, ".png", out)) << "and then the plug-ins are gone";
}

TEST(Decoders, WithoutPluginsOtherFormatsAreReadErrors)
{
    TempFolder dir;
    Dib out;
    // Without plug-ins, the PNG and the stripless TIFF have nothing to fall back to.
    EXPECT_FALSE(DecodePhoto(dir.write("p.png", "x"), ".png", out));
    EXPECT_FALSE(DecodePhoto(dir.write("s.tif", SmallTiff(1, false)), ".tif", out));
}

TEST(Decoders, HostileBmpHeadersAreReadErrors)
{
    // BMP header offsets: 10 holds the start of the pixel data, 18 and 22 the width and height.
    // The three copies claim 100000 x 100000 pixels, put the pixels far past the end, or lose the
    // last 10 bytes.
    QByteArray bmp = SyntheticPhoto(4, 4).ToBmpData();
    auto put32 = [](QByteArray& b, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    };
    QByteArray huge = bmp;
    put32(huge, 18, 100000);
    put32(huge, 22, 100000);
    QByteArray farPixels = bmp;
    put32(farPixels, 10, 0x7FFFFFFF);
    QByteArray truncated = bmp.left(bmp.size() - 10);
    TempFolder dir;
    // Each case overwrites the same h.bmp; every one must fail and leave the output empty.
    for (const QByteArray& bytes : {huge, farPixels, truncated}) {
        Dib out;
        EXPECT_FALSE(DecodePhoto(dir.write("h.bmp", bytes), ".bmp", out));
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST(Decoders, ReadErrorMessageNamesTheFile)
{
    // The message has two lines, the first ending with the file name exactly as given.
    EXPECT_EQ(ReadErrorLines(QStringLiteral("IMG_0001.JPG")),
              (QStringList{QStringLiteral("画像ファイル IMG_0001.JPG"),
                           QStringLiteral("は壊れているか、「Kuvolia」で読み込めない形式です。")}));
}
