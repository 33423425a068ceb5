/*
 * Checks where a photo's thumbnail lands below ThumbnailFolder and the rotation file kept beside
 * it. A cache path is the two-digit photo folder number, the photo folder's own last name (： for
 * the root), the folder path below it, and the file name with its dot turned into an underscore
 * plus ".bmp". ThumbCacheFile only computes the path, while ThumbCachePath also creates its
 * folder; folder number 0 gives none.
 */
#include "thumbnails/ThumbCachePaths.h"

#include "ThumbFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* photoFolder;
    int folderNo;
    const char* folder;
    const char* name;
    // Relative to ThumbnailFolder, compared after "/prog/Thumbnail/" is put in front.
    const char* expected;  // below ThumbnailFolder
};

TEST(ThumbCachePath, MirrorsThePhotoFolderTree)
{
    // For example, folder 1 "/home/a/My Pictures" and folder "…/2004/Trip" give 01/My
    // Pictures/2004/Trip/IMG_0001_JPG.bmp. A name without a dot, README, still gets the
    // underscore: README_.bmp.
    const PathCase cases[] = {
        {"/home/a/My Pictures", 1, "/home/a/My Pictures/2004/Trip", "IMG_0001.JPG",
         "01/My Pictures/2004/Trip/IMG_0001_JPG.bmp"},
        {"/home/a/My Pictures", 1, "/home/a/My Pictures", "IMG_0001.JPG",
         "01/My Pictures/IMG_0001_JPG.bmp"},
        // A companion file has a cache file of its own.
        {"/home/a/My Pictures", 1, "/home/a/My Pictures/2004", "IMG_0001_jpg-002.kvo",
         "01/My Pictures/2004/IMG_0001_jpg-002_kvo.bmp"},
        {"/home/a/My Pictures", 2, "/home/a/My Pictures/x", "photo.jpeg",
         "02/My Pictures/x/photo_jpeg.bmp"},
        // The root folder as a photo folder: named like a bare drive.
        {"/", 3, "/mnt/card", "a.jpg", "03/：/mnt/card/a_jpg.bmp"},
        {"/", 3, "/", "a.jpg", "03/：/a_jpg.bmp"},
        // A trailing "/" from an edited settings file changes nothing.
        {"/home/a/Pics/", 1, "/home/a/Pics/2004", "a.jpg", "01/Pics/2004/a_jpg.bmp"},
        // The photo folder's name also earlier in its path: the tree still
        // starts at the photo folder itself.
        {"/data/Pictures/backup/Pictures", 1, "/data/Pictures/backup/Pictures/2004", "a.jpg",
         "01/Pictures/2004/a_jpg.bmp"},
        {"/home/a/Pics", 1, "/home/a/Pics/2004", "README", "01/Pics/2004/README_.bmp"},
    };
    for (const PathCase& c : cases) {
        ViewerState s;
        s.ThumbnailFolder = "/prog/Thumbnail";
        s.PhotoFolderPath[c.folderNo] = c.photoFolder;
        EXPECT_EQ(ThumbCacheFile(s, c.folderNo, c.folder, c.name),
                  QString("/prog/Thumbnail/") + QString::fromUtf8(c.expected))
            << c.photoFolder << " " << c.folder << " " << c.name;
    }
}

TEST(ThumbCachePath, EqualLastComponentsShareNothing)
{
    ViewerState s;
    s.ThumbnailFolder = "/prog/Thumbnail";
    s.PhotoFolderPath[1] = "/mnt/a/Photos";
    s.PhotoFolderPath[2] = "/mnt/b/Photos";
    const QString one = ThumbCacheFile(s, 1, "/mnt/a/Photos/x", "p.jpg");
    const QString two = ThumbCacheFile(s, 2, "/mnt/b/Photos/x", "p.jpg");
    EXPECT_EQ(one, "/prog/Thumbnail/01/Photos/x/p_jpg.bmp");
    EXPECT_EQ(two, "/prog/Thumbnail/02/Photos/x/p_jpg.bmp");
}

TEST(ThumbCachePath, OtherFolderModeHasNoCache)
{
    ViewerState s;
    s.ThumbnailFolder = "/prog/Thumbnail";
    EXPECT_TRUE(ThumbCacheFile(s, 0, "/tmp/x", "a.jpg").isEmpty());
    EXPECT_TRUE(ThumbCachePath(s, 0, "/tmp/x", "a.jpg").isEmpty());
}

TEST(ThumbCachePath, CreatesItsFolderOnlyWhenAsked)
{
    ThumbFixture f;
    const QString folder = f.state.PhotoFolderPath[1] + "/2004/Trip";
    const QString file = ThumbCacheFile(f.state, 1, folder, "a.jpg");
    EXPECT_FALSE(QFileInfo(QFileInfo(file).path()).exists());
    EXPECT_EQ(ThumbCachePath(f.state, 1, folder, "a.jpg"), file);
    EXPECT_TRUE(QFileInfo(QFileInfo(file).path()).isDir());
}

TEST(ThumbRotationFile, RoundTripAndDeletion)
{
    ThumbFixture f;
    const QString cache = ThumbCachePath(f.state, 1, f.state.CurrentFolder, "a.jpg");
    const QString dat = ThumbRotationPath(cache);
    EXPECT_TRUE(dat.endsWith("/a_jpg.dat"));
    for (uint8_t rotation : {uint8_t(1), uint8_t(2), uint8_t(255)}) {
        // The fixture's write takes a path relative to its folder, hence the cut of the folder
        // path and its slash.
        f.write(cache.mid(f.path().size() + 1), "old thumbnail");
        ASSERT_TRUE(RememberThumbRotation(cache, rotation));
        EXPECT_FALSE(QFile::exists(cache)) << "the thumbnail shows the old rotation";
        EXPECT_EQ(ReadAll(dat), "100\r\n" + QByteArray::number(rotation) + "\r\n");
        EXPECT_EQ(ReadThumbRotation(dat), rotation);
    }
    f.write(cache.mid(f.path().size() + 1), "old thumbnail");
    ASSERT_TRUE(RememberThumbRotation(cache, 0));
    EXPECT_FALSE(QFile::exists(cache));
    EXPECT_FALSE(QFile::exists(dat)) << "the file exists only while the photo is rotated";
    EXPECT_FALSE(ReadThumbRotation(dat).has_value());
}

TEST(ThumbRotationFile, OddContents)
{
    ThumbFixture f;
    // -1 reads back as 255 and 7 as 0, and a missing or non-numeric line gives 0. Bare LF line
    // ends and a missing final line end are read all the same.
    const struct {
        QByteArray bytes;
        uint8_t expected;
    } cases[] = {{"100\r\n-1\r\n", 255}, {"100\r\n7\r\n", 0}, {"100\r\n", 0},
                 {"100\nabc\n", 0},      {"100\n2", 2}};
    for (const auto& c : cases) {
        const QString dat = f.write("r.dat", c.bytes);
        EXPECT_EQ(ReadThumbRotation(dat), c.expected) << c.bytes.constData();
    }
}

}  // namespace
