/*
 * Checks where a favourite's thumbnail is cached and how it is loaded. A photo under photo folder
 * 1 is cached in the tree named 01, and any other photo in a tree named OK, laid out by the
 * favourites folder path. Loading makes an 80-pixel-wide thumbnail and writes its cache file,
 * reads an existing cache file back together with its rotation, or gives a black, failed thumbnail
 * when the photo is missing. The extension tag and hover name helpers are checked by table.
 */
#include "favorites/FavoriteStore.h"
#include "favorites/FavoriteThumbs.h"

#include "app/ViewerState.h"
#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct ThumbFixture {
    // The thumbnail folder and photo folder 1 both live under one temporary root, so every
    // expected cache path can be written relative to that root.
    TempFolder root;
    ViewerState state;
    ThumbFixture()
    {
        state.ThumbnailFolder = root.file("program/Thumbnail");
        state.PhotoFolderPath[1] = root.file("photos");
    }
    // Writes a 160 by 120 synthetic JPEG at quality 90 at a root-relative path and returns its
    // full path.
    QString photo(const QString& relative)
    {
        return root.write(relative, JpegCodec::Encode(SyntheticPhoto(160, 120, 3), 90));
    }
    QString rel(const QString& path) const { return QDir(root.path()).relativeFilePath(path); }
};

FavoriteEntry entry(const QString& name, const QString& photoPath)
{
    FavoriteEntry e;
    e.Name = name;
    e.PhotoPath = photoPath;
    return e;
}

bool allBlack(const Dib& d)
{
    // Rows are scanned as three bytes per pixel. Any non-zero byte means the thumbnail is not all
    // black.
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width() * 3; ++x)
            if (d.Row(y)[x] != 0) return false;
    return true;
}

}  // namespace

TEST(FavoriteThumbnails, PhotoFolderPhotosUseThatCacheOthersTheFavoritesCache)
{
    ThumbFixture f;
    // Cache names swap the extension's dot for "_" and add ".bmp". Folder parts become subfolders,
    // a ".." part becomes "_..", and slashes in the name become "_": "../../z.jpg" turns into
    // ".._.._z_jpg.bmp".
    struct Case {
        const char* what;
        QString folder, name, photo, cache;
    } cases[] = {
        {"photo folder", "旅行", "海.JPG", "photos/2024/海.JPG", "program/Thumbnail/01/photos/2024/海_JPG.bmp"},
        {"elsewhere", "旅行\\夏", "IMG_0001.JPG", "other/IMG_0001.JPG", "program/Thumbnail/OK/旅行/夏/IMG_0001_JPG.bmp"},
        {"elsewhere, root", "", "x.jpg", "other/x.jpg", "program/Thumbnail/OK/x_jpg.bmp"},
        // /photos is no prefix of /photos2
        {"a folder beside it", "", "y.jpg", "photos2/y.jpg", "program/Thumbnail/OK/y_jpg.bmp"},
        // hand-edited files cannot lead out of the cache
        {"dots", "..\\..", "../../z.jpg", "other/z.jpg", "program/Thumbnail/OK/_../_../.._.._z_jpg.bmp"},
    };
    for (const Case& c : cases) {
        FavoriteEntry e = entry(c.name, f.photo(c.photo));
        // The path is checked before loading, and loading must then create exactly that file.
        EXPECT_EQ(f.rel(FavoriteThumbnailPath(f.state, c.folder, e)), c.cache) << c.what;
        LoadFavoriteThumbnail(f.state, c.folder, e);
        EXPECT_TRUE(e.Loaded && !e.Failed) << c.what;
        EXPECT_EQ(e.Thumbnail.Width(), 80);
        EXPECT_FALSE(allBlack(e.Thumbnail)) << c.what;
        EXPECT_TRUE(QFileInfo(f.root.file(c.cache)).isFile()) << c.what;
    }
}

TEST(FavoriteThumbnails, AGonePhotoIsBlackAndMarkedFailed)
{
    ThumbFixture f;
    FavoriteEntry e = entry("gone.jpg", f.root.file("unmounted/gone.jpg"));
    LoadFavoriteThumbnail(f.state, "a", e);
    // A missing photo still counts as loaded, but Failed is set, the thumbnail is 80 by 60 and
    // black, and no cache file is written for it.
    EXPECT_TRUE(e.Loaded);
    EXPECT_TRUE(e.Failed);
    ASSERT_EQ(e.Thumbnail.Width(), 80);
    ASSERT_EQ(e.Thumbnail.Height(), 60);
    EXPECT_TRUE(allBlack(e.Thumbnail));
    EXPECT_FALSE(QFileInfo::exists(f.root.file("program/Thumbnail/OK/a/gone_jpg.bmp")));
}

// A thumbnail cached once is read back, not made again: a changed cache file
// is what shows.
TEST(FavoriteThumbnails, ACachedThumbnailIsReadBackWithItsRotation)
{
    ThumbFixture f;
    FavoriteEntry e = entry("x.jpg", f.photo("other/x.jpg"));
    const QString cache = f.root.file("program/Thumbnail/OK/a/x_jpg.bmp");
    Dib red(80, 60);
    red.Fill(255, 0, 0);
    QDir().mkpath(QFileInfo(cache).path());
    ASSERT_TRUE(red.SaveBmp(cache));
    // The companion .dat file has two CR LF lines. The second line, 2, is the rotation expected
    // below.
    f.root.write("program/Thumbnail/OK/a/x_jpg.dat", "100\r\n2\r\n");
    LoadFavoriteThumbnail(f.state, "a", e);
    // The red cache file is shown instead of a thumbnail made from the photo, so a cached entry is
    // never rebuilt.
    EXPECT_TRUE(e.Thumbnail == red);
    EXPECT_EQ(e.Rotation, 2);

    // A photo-folder photo drops a favourites cache file left from before.
    FavoriteEntry moved = entry("x.jpg", f.photo("photos/x.jpg"));
    // Just asking for the path of the same name, now under the photo folder, removes the stale OK
    // cache file.
    FavoriteThumbnailPath(f.state, "a", moved);
    EXPECT_FALSE(QFileInfo::exists(cache));
}

TEST(FavoriteThumbnails, ExtensionTagAndHoverName)
{
    struct Case {
        // For a plain name, the tag is the name's extension with its dot. For a .kvo name, it is
        // the photo path's part after its last "_" with the name's own extension case, cut to 12
        // characters. The hover name is the name without its final extension. A name without an
        // extension has an empty tag.
        const char* name;
        const char* photo;
        const char* tag;
        const char* hover;
    } cases[] = {
        {"IMG_0001.JPG", "/p/IMG_0001.JPG", ".JPG", "IMG_0001"},
        {"海の写真.jpeg", "/p/x.jpeg", ".jpeg", "海の写真"},
        {"photo_jpg-001.kvo", "/p/photo_jpg-001.kvo", "jpg-001.kvo", "photo_jpg-001"},
        {"旅.KVO", "/p/a_b_tiff-123.kvo", "tiff-123.KVO", "旅"},
        {"long.kvo", "/p/a_abcdefghijkl.kvo", "abcdefghijkl", "long"},  // cut to 12
        {"noext", "/p/noext", "", "noext"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FavoriteExtensionTag(c.name, c.photo), QString(c.tag)) << c.name;
        EXPECT_EQ(FavoriteHoverName(c.name), QString(c.hover)) << c.name;
    }
}
