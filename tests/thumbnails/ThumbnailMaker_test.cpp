/*
 * Checks thumbnail making from end to end. That covers choosing a reduced JPEG scale, decoding and
 * fitting into an 80x60 picture, writing the cache bitmap, reading it back later, and what happens
 * when decoding, the cache folder or the cache file fails. Each test works in ThumbFixture's
 * folder on photo folder 1, then reads the outcome's flags and the entry's ThumbImage,
 * ThumbLoaded, UnreadableMark and ThumbRotation. The last test also flips ColourManagement's
 * global switch to show that a cached thumbnail notes the colour generation it was made under.
 */
#include "thumbnails/ThumbnailMaker.h"

#include "ThumbFixture.h"
#include "decode/ColourManagement.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbCacheRead.h"
#include "thumbnails/ThumbnailDecode.h"

#include <QColorSpace>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class ThumbnailMakerTest : public ::testing::Test, public ThumbFixture {
protected:
    QString photo(const QString& name) const { return state.CurrentFolder + "/" + name; }
    // Uses ThumbCacheFile, so checking for a cache file never creates its folder.
    QString cacheOf(const QString& name) const
    {
        return ThumbCacheFile(state, 1, state.CurrentFolder, name);
    }
    const Dib& thumb(int index) const { return *state.PhotoList[index].ThumbImage; }
    // Scans columns 0 to 79, the full width of a thumbnail here.
    bool allBlack(int index) const
    {
        for (int x = 0; x < 80; ++x)
            if (!ColumnIsBlack(thumb(index), x)) return false;
        return true;
    }
};

TEST(ThumbJpegScale, SmallestScaleThatKeepsTheWantedSize)
{
    // The cases put the change to 4 at 640x480 and to 2 at 320x240. Both sizes count: 639x480 and
    // 640x479 each drop to 2, and 319x240 drops to 1.
    const struct { int qw, qh, scale; } cases[] = {
        {1500, 1000, 4}, {640, 480, 4}, {639, 480, 2}, {640, 479, 2},
        {320, 240, 2},   {319, 240, 1}, {320, 239, 1}, {100, 75, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ThumbJpegScale(c.qw, c.qh, 320, 240), c.scale) << c.qw << "x" << c.qh;
}

TEST_F(ThumbnailMakerTest, JpegDecodesAtTheChosenScale)
{
    const struct { int w, h, scale; } cases[] = {{2600, 1960, 4}, {2000, 1500, 2}, {1000, 750, 1}};
    for (const auto& c : cases) {
        const QString path = jpeg("s.jpg", c.w, c.h);
        Dib out;
        int scale = 0;
        ASSERT_EQ(DecodeJpegForThumbnail(path, 320, 240, out, scale), ThumbJpegResult::Decoded);
        EXPECT_EQ(scale, c.scale);
        // Scaled sizes round up, so 2600x1960 at 1/4 gives 650x490, and 1000x750 at 1 stays as it
        // is.
        EXPECT_EQ(out.Width(), (c.w + c.scale - 1) / c.scale);
        EXPECT_EQ(out.Height(), (c.h + c.scale - 1) / c.scale);
    }
}

TEST_F(ThumbnailMakerTest, MadeOnceThenReadBackFromTheCache)
{
    jpeg("photos/Pics/2004/IMG_0001.JPG", 1600, 1200);
    state.CurrentFolder += "/2004";
    list({"IMG_0001.JPG"});
    // The first call decodes and saves under Thumbnail/01/Pics/2004/IMG_0001_JPG.bmp, and the
    // stored bitmap equals the one in memory.
    const ThumbnailOutcome made = LoadThumbnail(state, 1);
    EXPECT_TRUE(made.Produced && made.Saved && !made.FromCache);
    EXPECT_TRUE(state.PhotoList[1].ThumbLoaded);
    const QString cache = file("Thumbnail/01/Pics/2004/IMG_0001_JPG.bmp");
    Dib stored;
    ASSERT_TRUE(stored.LoadBmp(cache));
    EXPECT_TRUE(stored == thumb(1));
    EXPECT_FALSE(allBlack(1));

    // The next time, the cache file is read back unchanged, even if the photo
    // has changed meanwhile (that is what the refresh command is for).
    jpeg("photos/Pics/2004/IMG_0001.JPG", 1600, 1200, 20);
    // The thumbnail is overwritten in memory after the photo is re-encoded at quality 20. Matching
    // the stored bitmap afterwards shows the second call took the cache file rather than the
    // photo.
    state.PhotoList[1].ThumbImage->Fill(1, 2, 3);
    const ThumbnailOutcome again = LoadThumbnail(state, 1);
    EXPECT_TRUE(again.FromCache && again.Produced);
    EXPECT_TRUE(stored == thumb(1));
}

TEST_F(ThumbnailMakerTest, SmallPhotoIsShownButNotCached)
{
    // A 60x45 photo is smaller than the 80x60 thumbnail. It is shown but not written to the cache.
    bmp("photos/Pics/small.bmp", SyntheticPhoto(60, 45));
    list({"small.bmp"});
    const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
    EXPECT_TRUE(outcome.Produced);
    EXPECT_FALSE(outcome.Saved);
    EXPECT_FALSE(QFile::exists(cacheOf("small.bmp")));
    // Enlarged to fill the whole cell.
    for (int x : {0, 79}) EXPECT_FALSE(ColumnIsBlack(thumb(1), x));
}

TEST_F(ThumbnailMakerTest, PhotoFromAnArchiveIsCachedEvenWhenSmall)
{
    const QString extracted = bmp("Temp/x1/tiny.bmp", SyntheticPhoto(40, 30));
    const QString member = photo("a.zip/tiny.bmp");
    // Stands in for archive extraction: it maps the member's path inside a.zip to a bitmap already
    // on disk and reports its folder. The hook is cleared straight after the call so later tests
    // run without it.
    ThumbnailHooks().ExtractArchiveMember = [&](const QString& path, QString& real, QString& folder) {
        EXPECT_EQ(path, member);
        real = extracted;
        folder = file("Temp/x1");
        return true;
    };
    state.CurrentFolder = photo("a.zip");
    list({"tiny.bmp"});
    const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
    ThumbnailHooks() = {};
    EXPECT_TRUE(outcome.Produced && outcome.Saved);
    // The cache mirrors the archive as a folder named a.zip, and the photo is cached although it
    // is only 40x30.
    EXPECT_TRUE(QFile::exists(file("Thumbnail/01/Pics/a.zip/tiny_bmp.bmp")));
    EXPECT_FALSE(QFile::exists(file("Temp/x1"))) << "the extraction folder is deleted";
}

TEST_F(ThumbnailMakerTest, UnreadablePhotosGetBlackThumbnailsAndTheirMark)
{
    write("photos/Pics/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'x'));
    write("photos/Pics/notjpeg.jpg", "GIF89a and so on");
    // A TIFF whose Compression tag is 5: refused without a decoder error.
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x03\x01\x03\0\x01\0\0\0\x05\0\0\0\0\0\0\0", 26);
    write("photos/Pics/packed.tif", tiff);
    list({"broken.jpg", "notjpeg.jpg", "packed.tif", "gone.jpg"});
    // The two decoder failures ask for a strip redraw and turn folder watching off. The refused
    // TIFF and the missing file do neither.
    const struct { int index; bool redraw; } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        state.FolderWatchActive = true;
        // The thumbnail is pre-filled with 9,9,9, so allBlack proves each failure blacked it
        // rather than left it.
        state.PhotoList[c.index].ThumbImage = std::make_unique<Dib>(80, 60);
        state.PhotoList[c.index].ThumbImage->Fill(9, 9, 9);
        const ThumbnailOutcome outcome = LoadThumbnail(state, c.index);
        const QString name = state.PhotoList[c.index].Name;
        const std::string label = name.toStdString();
        EXPECT_FALSE(outcome.Produced) << label;
        EXPECT_TRUE(state.PhotoList[c.index].UnreadableMark) << label;
        EXPECT_TRUE(state.PhotoList[c.index].ThumbLoaded) << label;
        EXPECT_TRUE(allBlack(c.index)) << label;
        EXPECT_EQ(outcome.StripRedrawNeeded, c.redraw) << label;
        EXPECT_EQ(state.FolderWatchActive, !c.redraw) << label;
        EXPECT_FALSE(QFile::exists(cacheOf(name))) << label;
    }
}

TEST_F(ThumbnailMakerTest, MarkedEntryIsNotDecodedAgain)
{
    jpeg("photos/Pics/a.jpg", 640, 480);
    list({"a.jpg"});
    // A mark set beforehand skips decoding even of a good JPEG: the thumbnail is black and nothing
    // is cached.
    state.PhotoList[1].UnreadableMark = true;
    const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
    EXPECT_FALSE(outcome.Produced);
    EXPECT_TRUE(allBlack(1));
    EXPECT_FALSE(QFile::exists(cacheOf("a.jpg")));
}

// Shared check for a thumbnail that was made and shown but not cached: non-black in column 40 and
// no unreadable mark.
void ExpectMadeInMemoryOnly(ViewerState& state, int index)
{
    const ThumbnailOutcome outcome = LoadThumbnail(state, index);
    EXPECT_TRUE(outcome.Produced);
    EXPECT_FALSE(outcome.Saved);
    EXPECT_FALSE(state.PhotoList[index].UnreadableMark);
    EXPECT_FALSE(ColumnIsBlack(*state.PhotoList[index].ThumbImage, 40));
}

TEST_F(ThumbnailMakerTest, CacheFolderBlockedByAFileStillGivesTheThumbnail)
{
    jpeg("photos/Pics/sub/a.jpg", 640, 480);
    state.CurrentFolder += "/sub";
    list({"a.jpg"});
    // A plain file where the folder Pics belongs stops the cache folder from being created.
    write("Thumbnail/01/Pics", "a file where the cache folder belongs");
    ExpectMadeInMemoryOnly(state, 1);
}

// The cache folder is there but takes no file, as on a full disk.
TEST_F(ThumbnailMakerTest, UnwritableCacheFolderStillGivesTheThumbnail)
{
    jpeg("photos/Pics/a.jpg", 640, 480);
    list({"a.jpg"});
    QDir().mkpath(file("Thumbnail/01/Pics"));
    ThumbnailOutcome outcome;
    {
        // An 80x60 24-bit bitmap needs 240-byte rows times 60 plus a 54-byte header, 14454 bytes,
        // far past the 1024 limit. The limit holds only inside this block.
        const FileSizeLimit fullDisk(1024);  // an 80x60 bitmap takes over 14 KB
        outcome = LoadThumbnail(state, 1);
    }
    EXPECT_TRUE(outcome.Produced);
    EXPECT_FALSE(outcome.Saved);
    EXPECT_FALSE(outcome.FromCache);
    EXPECT_FALSE(state.PhotoList[1].UnreadableMark);
    EXPECT_FALSE(ColumnIsBlack(thumb(1), 40));
    // Neither a cut-off cache file, which would be read back next time, nor
    // a temporary one is left behind.
    EXPECT_FALSE(QFile::exists(cacheOf("a.jpg")));
    // Nothing is left in the cache folder, neither the target file nor any other.
    EXPECT_TRUE(FilesIn(file("Thumbnail/01/Pics")).isEmpty());
}

TEST_F(ThumbnailMakerTest, InvalidCacheFileIsMadeAgain)
{
    jpeg("photos/Pics/a.jpg", 640, 480);
    list({"a.jpg"});
    const QString cache = ThumbCachePath(state, 1, state.CurrentFolder, "a.jpg");
    // A valid 40x30 bitmap, its first 100 bytes, and bytes that are no bitmap at all are each
    // replaced by a fresh 80-wide thumbnail.
    const QByteArray wrongSize = Solid(40, 30, 255, 0, 0).ToBmpData();
    for (const QByteArray& bytes : {QByteArray("not a bitmap"), wrongSize, wrongSize.left(100)}) {
        write(cache.mid(path().size() + 1), bytes);
        const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
        EXPECT_TRUE(outcome.Produced && outcome.Saved && !outcome.FromCache);
        Dib stored;
        ASSERT_TRUE(stored.LoadBmp(cache));
        EXPECT_EQ(stored.Width(), 80);
        EXPECT_TRUE(stored == thumb(1));
    }
}

// An 80x60 bitmap as other programs write it: 32 bits, top-down rows.
QByteArray TopDown32BitBmp(const Dib& picture)
{
    // Keeps the 54-byte header of the Dib's own bitmap and patches the standard header fields: the
    // height, negated for top-down rows, at 22, 32 bits at 28, and 80 x 60 x 4 = 19200 image bytes
    // at 34. Each pixel's three bytes are then followed by a zero byte.
    QByteArray bytes = picture.ToBmpData().left(54);
    const int32_t height = -picture.Height();
    const uint32_t imageBytes = uint32_t(picture.Width() * picture.Height() * 4);
    std::memcpy(bytes.data() + 22, &height, 4);
    bytes[28] = 32;
    std::memcpy(bytes.data() + 34, &imageBytes, 4);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            bytes.append(reinterpret_cast<const char*>(picture.Row(y) + x * 3), 3).append('\0');
    return bytes;
}

TEST_F(ThumbnailMakerTest, CacheFileOfAnotherWriterIsReadBack)
{
    jpeg("photos/Pics/a.jpg", 640, 480);
    list({"a.jpg"});
    const Dib picture = SyntheticPhoto(80, 60, 7);
    const QString cache = ThumbCachePath(state, 1, state.CurrentFolder, "a.jpg");
    // Equality with the planted picture, together with FromCache, shows the other writer's layout
    // was read back without remaking.
    write(cache.mid(path().size() + 1), TopDown32BitBmp(picture));
    const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
    EXPECT_TRUE(outcome.FromCache);
    EXPECT_TRUE(thumb(1) == picture);
}

TEST_F(ThumbnailMakerTest, RememberedRotationIsReadAndApplied)
{
    Dib landscape = Solid(640, 480, 0, 0, 200);
    jpeg("photos/Pics/a.jpg", 640, 480);
    bmp("photos/Pics/b.bmp", landscape);
    list({"a.jpg", "b.bmp"});
    // Only b.bmp has a rotation file, holding rotation 1, and a.jpg stays at rotation 0.
    ASSERT_TRUE(RememberThumbRotation(ThumbCachePath(state, 1, state.CurrentFolder, "b.bmp"), 1));
    LoadThumbnail(state, 1);
    LoadThumbnail(state, 2);
    EXPECT_EQ(state.PhotoList[1].ThumbRotation, 0);
    EXPECT_EQ(state.PhotoList[2].ThumbRotation, 1);
    // Turned upright, 640x480 becomes 480x640, which fits 60 rows as 45 columns. That leaves black
    // bars at both edges.
    EXPECT_TRUE(ColumnIsBlack(thumb(2), 0) && ColumnIsBlack(thumb(2), 79)) << "fitted upright";
    EXPECT_FALSE(ColumnIsBlack(thumb(1), 0));
}

TEST_F(ThumbnailMakerTest, OtherFolderWritesNothingAndRemembersNoRotation)
{
    // PhotoFolderNo 0 is the other-folder mode. A rotation file is planted where folder 1's cache
    // would put it, and it must be ignored, with nothing saved.
    const QString other = file("elsewhere");
    jpeg("elsewhere/a.jpg", 640, 480);
    state.PhotoFolderNo = 0;
    state.CurrentFolder = other;
    list({"a.jpg"});
    // A rotation file where the photo folder's cache would be is not read.
    state.PhotoFolderPath[1] = other;
    RememberThumbRotation(ThumbCachePath(state, 1, other, "a.jpg"), 2);
    const ThumbnailOutcome outcome = LoadThumbnail(state, 1);
    EXPECT_TRUE(outcome.Produced);
    EXPECT_FALSE(outcome.Saved);
    EXPECT_EQ(state.PhotoList[1].ThumbRotation, 0);
    EXPECT_FALSE(QFile::exists(file("Thumbnail/01/elsewhere/a_jpg.bmp")));
}

// A companion's edits with only brightness and rotation set; the other fields stay as KvoState
// leaves them, except sharpness -1.
KvoState Edits(int brightness, uint8_t rotation)
{
    KvoState kvo;
    kvo.Brightness = brightness;
    kvo.Rotation = rotation;
    kvo.Sharpness = -1;
    return kvo;
}

TEST_F(ThumbnailMakerTest, CompanionShowsItsStoredEdits)
{
    bmp("photos/Pics/p.bmp", Solid(640, 480, 100, 100, 100));
    TextFile::WriteLines(photo("p_bmp.kvo"), KvoLines(Edits(40, 0)));
    TextFile::WriteLines(photo("p_bmp-002.kvo"), KvoLines(Edits(0, 1)));
    TextFile::WriteLines(photo("lost_jpg.kvo"), KvoLines(Edits(0, 0)));
    list({"p.bmp", "p_bmp.kvo", "p_bmp-002.kvo", "lost_jpg.kvo"});
    for (int i = 1; i <= 4; ++i) LoadThumbnail(state, i);
    // Grey 100 plus 40 gives 140 (0x8C). The rotated companion keeps 100 (0x64) and gains a black
    // left column.
    EXPECT_EQ(Rgb(thumb(2), 40, 30), 0x8C8C8Cu) << "brightness +40";
    EXPECT_TRUE(ColumnIsBlack(thumb(3), 0)) << "turned upright";
    EXPECT_EQ(Rgb(thumb(3), 40, 30), 0x646464u);
    EXPECT_TRUE(QFile::exists(cacheOf("p_bmp.kvo")));
    EXPECT_TRUE(cacheOf("p_bmp-002.kvo").endsWith("/p_bmp-002_kvo.bmp"));
    EXPECT_TRUE(QFile::exists(cacheOf("p_bmp-002.kvo")));
    // lost_jpg.kvo has no photo lost.jpg beside it, so it is marked and black.
    EXPECT_TRUE(state.PhotoList[4].UnreadableMark) << "its photo is missing";
    EXPECT_TRUE(allBlack(4));
}

TEST_F(ThumbnailMakerTest, ZoomedCompanionShowsTheFocusedPart)
{
    // 2600x1960 JPEG, red left half: decoded at 1/2 because the zoom wants
    // 2 x 320 x 240, and the stored focus shrinks with it (a focus just left
    // of the edge shows red, just right of it blue).
    Dib picture = Solid(2600, 1960, 0, 0, 255);
    picture.FillRect(0, 0, 1300, 1960, 255, 0, 0);
    const QString path = photo("z.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, picture, 95));
    KvoState kvo = Edits(0, 0);
    kvo.ZoomActive = true;
    kvo.ZoomRatio = 2.0;
    // A focus of 1200 lies left of the 1300 edge and must show red, while 1400 must show blue. Rgb
    // puts red in bits 16 to 23 and blue in the low byte.
    for (int focusX : {1200, 1400}) {
        kvo.ZoomFocusX = focusX;
        kvo.ZoomFocusY = 900;
        TextFile::WriteLines(photo("z_jpg.kvo"), KvoLines(kvo));
        list({"z_jpg.kvo"});
        // Called directly with an empty third argument, skipping LoadThumbnail's cache lookup.
        const ThumbnailOutcome outcome = MakeThumbnail(state, 1, {});
        ASSERT_TRUE(outcome.Produced);
        const uint32_t colour = Rgb(thumb(1), 40, 30);
        EXPECT_GT(focusX < 1300 ? colour >> 16 : colour & 0xFF, 240u) << focusX;
    }
}

}  // namespace

// A cached thumbnail notes the colour conversion it was made under. Made
// under another one, it is made again for a photo that declares its colours
// (Adobe RGB here) and read back as it is for one that declares none.
TEST_F(ThumbnailMakerTest, CachedThumbnailsFollowTheColourConversion)
{
    const QString tagged = jpeg("photos/Pics/adobe.jpg", 640, 480);
    jpeg("photos/Pics/plain.jpg", 640, 480);
    {
        // Embeds an Adobe RGB ICC profile in adobe.jpg, while plain.jpg keeps none.
        const QByteArray bytes = WithIccProfile(ReadAll(tagged), QColorSpace(QColorSpace::AdobeRgb).iccProfile());
        QFile out(tagged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size());
    }
    list({"adobe.jpg", "plain.jpg"});
    ColourManagement::SetEnabled(true);
    ASSERT_TRUE(LoadThumbnail(state, 1).Saved);
    ASSERT_TRUE(LoadThumbnail(state, 2).Saved);
    const Dib managed = thumb(1), plain = thumb(2);
    quint32 noted = 0;
    Dib read;
    ASSERT_TRUE(ReadCachedThumbnailNative(QFile::encodeName(cacheOf("adobe.jpg")), read, &noted));
    EXPECT_EQ(noted, ColourManagement::Generation());

    // With conversion off, the tagged photo is remade and comes out different, while the untagged
    // one is still read from its cache file unchanged.
    ColourManagement::SetEnabled(false);
    const ThumbnailOutcome remade = LoadThumbnail(state, 1);
    EXPECT_FALSE(remade.FromCache);
    EXPECT_FALSE(thumb(1) == managed) << "the stored colours, not the converted ones";
    EXPECT_TRUE(LoadThumbnail(state, 2).FromCache) << "a photo without a profile keeps its thumbnail";
    EXPECT_TRUE(thumb(2) == plain);

    // Switching back remakes the managed thumbnail once, and the next call reads it from the
    // cache.
    ColourManagement::SetEnabled(true);
    EXPECT_FALSE(LoadThumbnail(state, 1).FromCache);
    EXPECT_TRUE(thumb(1) == managed);
    EXPECT_TRUE(LoadThumbnail(state, 1).FromCache);

    // One noted by the version before, which read fewer colour spaces (no
    // JPEG XL), is made again too.
    {
        QFile cached(cacheOf("adobe.jpg"));
        // The generation is noted in this header field. Overwriting it with 1 makes the noted
        // value differ from the current generation, so the thumbnail is made again.
        ASSERT_TRUE(cached.open(QIODevice::ReadWrite) && cached.seek(38));  // biXPelsPerMeter
        ASSERT_EQ(cached.write(QByteArray("\1\0\0\0", 4)), 4);
    }
    EXPECT_FALSE(LoadThumbnail(state, 1).FromCache);
}
