/*
 * Checks the two refresh commands against a real cache in the fixture's folder. The photo folder
 * holds a, b and c.jpg plus sub/d.jpg and sub/deeper/e.jpg. cacheWithRotation plants a thumbnail
 * and a rotation file so each test can see which ones a command deleted. The dialogs member
 * collects the messages in shown and takes scripted replies from answers, where 1 goes on and 2
 * declines. Both commands rebuild the photo list from disk afterwards.
 */
#include "thumbnails/ThumbnailCommands.h"

#include "ThumbFixture.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class RefreshTest : public ::testing::Test, public ThumbFixture {
protected:
    RefreshTest()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) jpeg(QString("photos/Pics/") + name, 160, 120);
        jpeg("photos/Pics/sub/d.jpg", 160, 120);
        jpeg("photos/Pics/sub/deeper/e.jpg", 160, 120);
    }
    // A thumbnail and a rotation file in the cache.
    QString cacheWithRotation(const QString& folder, const QString& name)
    {
        // ThumbCachePath creates the cache folder, and the rotation file holds rotation 1 in the
        // format ReadThumbRotation reads.
        const QString cache = ThumbCachePath(state, 1, folder, name);
        write(cache.mid(path().size() + 1), "thumbnail");
        write(ThumbRotationPath(cache).mid(path().size() + 1), "100\r\n1\r\n");
        return cache;
    }
    // Single view: one displayed photo in the current folder of photo folder 1.
    void display(const QString& name)
    {
        state.DisplayedPhoto = name;
        state.DisplayedFolder = state.CurrentFolder;
        state.DisplayedFolderNo = 1;
    }
    ScriptedDialogs dialogs;
};

TEST_F(RefreshTest, ThumbnailOfTheDisplayedPhotoIsMadeAgainKeepingItsRotation)
{
    // Only b is on display, so c's thumbnail survives. b loses its thumbnail but keeps its
    // rotation.
    const QString b = cacheWithRotation(state.CurrentFolder, "b.jpg");
    const QString c = cacheWithRotation(state.CurrentFolder, "c.jpg");
    display("b.jpg");
    // The list says B.JPG while the disk holds b.jpg, so the rebuilt list must find the current
    // entry regardless of case.
    list({"a.jpg", "B.JPG", "c.jpg"});
    state.CurrentPhoto = 2;
    EXPECT_TRUE(RefreshThumbnail(state));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(ThumbRotationPath(b)));
    EXPECT_TRUE(QFile::exists(c));
    EXPECT_EQ(state.PhotoCount, 3);
    EXPECT_EQ(state.PhotoList[state.CurrentPhoto].Name, "b.jpg") << "found whatever its case";
    EXPECT_EQ(state.FolderPositions[1], state.CurrentPhoto);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(RefreshTest, EveryPaneOfAPanoramaIsRefreshed)
{
    // In PanoramaMode the panes' photos a and c are refreshed, and the single-view DisplayedPhoto
    // b is left alone.
    const QString a = cacheWithRotation(state.CurrentFolder, "a.jpg");
    const QString c = cacheWithRotation(state.CurrentFolder, "c.jpg");
    const QString b = cacheWithRotation(state.CurrentFolder, "b.jpg");
    state.PanoramaMode = 1;
    state.PaneCount = 2;
    for (int pane : {1, 2}) {
        state.PaneState[pane].DisplayedPhoto = pane == 1 ? "a.jpg" : "c.jpg";
        state.PaneState[pane].DisplayedFolder = state.CurrentFolder;
        state.PaneState[pane].DisplayedFolderNo = 1;
    }
    display("b.jpg");
    RefreshThumbnail(state);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_TRUE(QFile::exists(b));
}

TEST_F(RefreshTest, WithoutADisplayedPhotoExplainsAndStillRebuilds)
{
    // The rebuilt list holds the three files on disk, gone.jpg is absent, and CurrentPhoto falls
    // on the last entry, 3.
    list({"a.jpg", "gone.jpg"});
    state.CurrentPhoto = 2;
    EXPECT_TRUE(RefreshThumbnail(state));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], ThumbnailText::RefreshNeedsPhoto);
    EXPECT_EQ(state.CurrentPhoto, 3) << "the photo is gone: the last entry";
}

TEST_F(RefreshTest, FolderRefreshDeletesTheFolderCacheAfterConfirmation)
{
    state.CurrentFolder += "/sub";
    const QString d = cacheWithRotation(state.CurrentFolder, "d.jpg");
    const QString e = cacheWithRotation(state.CurrentFolder + "/deeper", "e.jpg");
    const QString a = cacheWithRotation(state.PhotoFolderPath[1], "a.jpg");

    // Answer 2 declines, so the command returns false and d's thumbnail is untouched. The question
    // names the folder by its last component, "sub".
    dialogs.answers = {2};
    EXPECT_FALSE(RefreshFolderThumbnails(state));
    EXPECT_TRUE(QFile::exists(d));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "現在選択しているフォルダ「sub」");

    // After consent, sub's whole cache folder goes, including deeper's, while the photo folder's
    // own cache of a stays. sub holds one photo file, so the list has one entry.
    dialogs.answers = {1};
    EXPECT_TRUE(RefreshFolderThumbnails(state));
    EXPECT_FALSE(QFile::exists(QFileInfo(d).path())) << "thumbnails and rotations";
    EXPECT_FALSE(QFile::exists(e)) << "and the caches of sub-folders";
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(ThumbRotationPath(a)));
    EXPECT_EQ(state.PhotoCount, 1);
    EXPECT_EQ(state.FolderPositions[1], state.CurrentPhoto);
}

TEST_F(RefreshTest, FolderRefreshNeedsAFolderAndTheCommandGate)
{
    state.CurrentFolder.clear();
    EXPECT_FALSE(RefreshFolderThumbnails(state));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], ThumbnailText::RefreshFolderNeedsFolder);

    state.CurrentFolder = state.PhotoFolderPath[1];
    // With commands disabled the command returns false before asking anything, so the message
    // count stays at 1.
    state.CommandsEnabled = false;
    dialogs.answers = {1};
    EXPECT_FALSE(RefreshFolderThumbnails(state));
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(RefreshTest, FolderRefreshOfThePhotoFolderKeepsTheNumberedRoot)
{
    const QString a = cacheWithRotation(state.CurrentFolder, "a.jpg");
    write("Thumbnail/01/Other/x_jpg.bmp", "another tree");
    dialogs.answers = {1};
    EXPECT_TRUE(RefreshFolderThumbnails(state));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(file("Thumbnail/01/Other/x_jpg.bmp")));
}

}  // namespace
