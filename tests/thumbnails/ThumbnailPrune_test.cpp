/*
 * Tests for pruning the thumbnail cache. PruneCacheOfPhotoFolder compares the cache tree
 * Thumbnail/NN/<folder name> of one photo folder with the photos on disk. It deletes cache files
 * whose photo is gone, folders whose source folder is gone, other trees under the same number, and
 * symbolic links. A cache name is the photo name with its dot turned into an underscore, plus .bmp
 * or .dat. PruneThumbnailCache calls it at most once per month string, which it keeps in the
 * state.
 */
#include "thumbnails/ThumbnailPrune.h"

#include "ThumbFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// exists and cache take paths relative to the fixture's root; cache writes a placeholder under
// Thumbnail, because only the file names matter to pruning.
class PruneTest : public ::testing::Test, public ThumbFixture {
protected:
    bool exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }
    void cache(const QString& relative) { write("Thumbnail/" + relative, "cached"); }
};

TEST_F(PruneTest, KeepsWhatStillHasAPhotoAndDeletesTheRest)
{
    // The photos cover extensions of several lengths and letter cases, underscores already in
    // names, a nested folder and a zip archive.
    for (const char* photo : {"2004/a.jpg", "2004/IMG.JPG", "2004/x.ps", "2004/y.tiff2",
                              "2004/u_v.jpeg", "2004/p_jpg-002.kvo", "2004/deep/b.jpg",
                              "2004/album.zip", "top.jpg"})
        write(QString("photos/Pics/") + photo, "photo");
    // The 2005 folder exists but holds no photo, so every cache entry under it is deleted and the
    // emptied cache folder is removed as well.
    QDir().mkpath(file("photos/Pics/2005"));
    // Each photo keeps its cache files, for example a.jpg keeps a_jpg.bmp and a_jpg.dat; files
    // lying directly in the top cache folder are left alone even when their photo is missing.
    const char* kept[] = {
        "01/Pics/2004/a_jpg.bmp", "01/Pics/2004/a_jpg.dat",
        "01/Pics/2004/IMG_jpg.bmp",           // letter case of the extension differs
        "01/Pics/2004/x_ps.bmp", "01/Pics/2004/y_tiff2.dat",  // 2 and 5 letters
        "01/Pics/2004/u_v_jpeg.bmp", "01/Pics/2004/p_jpg-002_kvo.bmp",
        "01/Pics/2004/deep/b_jpg.bmp",
        "01/Pics/2004/album.zip/m_jpg.bmp",   // an archive shown as a folder
        "01/Pics/gone_jpg.bmp",               // directly in the top folder: not examined
        "01/Pics/top_jpg.bmp",
    };
    const char* deleted[] = {
        "01/Pics/2004/gone_jpg.bmp", "01/Pics/2004/gone_jpg.dat",
        "01/Pics/2004/a_jpg.txt",             // not a cache file
        "01/Pics/2004/a_png.bmp",             // same name, other extension
        "01/Pics/2004/deep/gone/c_jpg.bmp",   // folder gone
        "01/Pics/missing/d_jpg.bmp",
        "01/Pics/2005/e_jpg.bmp",             // the folder is left empty and removed
        "01/OldPhotos/2004/a_jpg.bmp",        // not this photo folder's tree
    };
    for (const char* f : kept) cache(f);
    for (const char* f : deleted) cache(f);

    // Photo folder number 1 selects the Thumbnail/01 subtree, and its path supplies both the
    // folder name to keep and the photos to check against.
    PruneCacheOfPhotoFolder(state.ThumbnailFolder, 1, state.PhotoFolderPath[1]);

    for (const char* f : kept) EXPECT_TRUE(exists(QString("Thumbnail/") + f)) << f;
    for (const char* f : deleted) EXPECT_FALSE(exists(QString("Thumbnail/") + f)) << f;
    EXPECT_FALSE(exists("Thumbnail/01/Pics/2005"));
    EXPECT_FALSE(exists("Thumbnail/01/Pics/missing"));
    EXPECT_FALSE(exists("Thumbnail/01/OldPhotos"));
    EXPECT_TRUE(exists("photos/Pics/2004/a.jpg")) << "photos are never touched";
}

TEST_F(PruneTest, UnsetPhotoFolderLosesItsWholeCache)
{
    cache("02/Old/2004/a_jpg.bmp");
    cache("02/loose.bmp");
    // An empty path counts as an unset folder: everything below the numbered root goes, but the
    // root itself stays.
    PruneCacheOfPhotoFolder(state.ThumbnailFolder, 2, "");
    EXPECT_FALSE(exists("Thumbnail/02/Old"));
    EXPECT_TRUE(exists("Thumbnail/02")) << "the numbered root stays";
}

TEST_F(PruneTest, UnreachablePhotoFolderKeepsItsCache)
{
    cache("03/Card/DCIM/a_jpg.bmp");
    cache("03/Other/b_jpg.bmp");
    // A path that does not exist on disk keeps its matching cache subtree untouched, since there
    // is nothing to check it against; unrelated trees under 03 are still removed.
    PruneCacheOfPhotoFolder(state.ThumbnailFolder, 3, file("unplugged/Card"));
    EXPECT_TRUE(exists("Thumbnail/03/Card/DCIM/a_jpg.bmp"));
    EXPECT_FALSE(exists("Thumbnail/03/Other"));
}

TEST_F(PruneTest, SymbolicLinksAreRemovedNotFollowed)
{
    write("outside/precious.bmp", "keep me");
    QDir().mkpath(file("Thumbnail/01/Pics"));
    // Two links point out of the cache, one inside the kept subtree and one beside it; pruning
    // must delete each link itself and never the files it points to.
    QFile::link(file("outside"), file("Thumbnail/01/Pics/linked"));
    QFile::link(file("outside"), file("Thumbnail/01/Stray"));
    PruneCacheOfPhotoFolder(state.ThumbnailFolder, 1, state.PhotoFolderPath[1]);
    EXPECT_FALSE(QFileInfo(file("Thumbnail/01/Pics/linked")).isSymLink());
    EXPECT_FALSE(QFileInfo(file("Thumbnail/01/Stray")).isSymLink());
    EXPECT_TRUE(exists("outside/precious.bmp"));
}

TEST_F(PruneTest, RunsOncePerMonth)
{
    cache("01/Pics/gone/a_jpg.bmp");
    // The same month string means the prune already ran, so nothing happens and false comes back;
    // a new month prunes, returns true and stores that month.
    state.CachePruneMonth = "202405";
    EXPECT_FALSE(PruneThumbnailCache(state, "202405"));
    EXPECT_TRUE(exists("Thumbnail/01/Pics/gone/a_jpg.bmp"));
    EXPECT_TRUE(PruneThumbnailCache(state, "202406"));
    EXPECT_EQ(state.CachePruneMonth, "202406");
    EXPECT_FALSE(exists("Thumbnail/01/Pics/gone"));
    EXPECT_FALSE(PruneThumbnailCache(state, "202406"));
}

}  // namespace
