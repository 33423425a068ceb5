// Thumbnails made on the worker threads: the same pixels and the same cache
// files, byte for byte, as those made on the UI thread; a new wish list drops
// what is still queued; a rotation changed while a thumbnail is made keeps
// that thumbnail out of the cache.
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailPool.h"

#include "support/WindowProbe.h"
#include "thumbnails/ThumbFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

// Combines a gtest fixture with ThumbFixture, which supplies the state, the photo writers and
// list.
class ThumbnailPoolTest : public ::testing::Test, public ThumbFixture {
protected:
    QString photo(const QString& name) const { return state.CurrentFolder + "/" + name; }
    QString cacheOf(const QString& name) const
    {
        // Cache file of a photo of the current folder, filed under photo folder number 1.
        return ThumbCacheFile(state, 1, state.CurrentFolder, name);
    }

    // Runs `jobs` through a pool until each has come back.
    std::map<int, ThumbnailResult> makeInPool(std::vector<ThumbnailJob> jobs, int threads = 2)
    {
        std::map<int, ThumbnailResult> results;
        // The pool is declared after results, so it is destroyed first and its callback never
        // writes into a map that is already gone.
        ThumbnailPool pool([&](ThumbnailResult& r) { results[r.Job.Index] = r; }, threads);
        // Counted before jobs is moved into the pool.
        const size_t wanted = jobs.size();
        pool.Replace(std::move(jobs));
        EXPECT_TRUE(WaitUntil([&] { return results.size() == wanted; }, 20000));
        return results;
    }

    std::vector<ThumbnailJob> jobsFor(int first, int last)
    {
        std::vector<ThumbnailJob> jobs;
        for (int i = first; i <= last; ++i) {
            // An empty request means the entry needs no making; each request that is returned is
            // paired with its list index to form a job.
            auto request = StartLoadingThumbnail(state, i);
            EXPECT_TRUE(request) << "entry " << i << " should need making";
            if (request) jobs.push_back({i, *request});
        }
        return jobs;
    }
};

TEST_F(ThumbnailPoolTest, SameThumbnailsAndCacheFilesAsOnTheUiThread)
{
    // Each decode path: the three JPEG scales, a camera-turned photo, a
    // remembered rotation, a BMP, and a photo too small to be cached.
    jpeg("photos/Pics/quarter.jpg", 1600, 1200);
    jpeg("photos/Pics/half.jpg", 900, 700);
    jpeg("photos/Pics/full.jpg", 400, 300);
    {
        const QString path = photo("camera.jpg");
        JpegCodec::EncodeToFile(path, SyntheticPhoto(640, 480, 7), 90,
                                ExifBuilder::Camera(ExifBuilder::Order::Intel, 6).App1Payload());
    }
    jpeg("photos/Pics/rotated.jpg", 640, 480);
    bmp("photos/Pics/picture.bmp", SyntheticPhoto(200, 150, 3));
    jpeg("photos/Pics/tiny.jpg", 60, 45);
    const QStringList names{"quarter.jpg", "half.jpg", "full.jpg", "camera.jpg", "rotated.jpg",
                            "picture.bmp", "tiny.jpg"};
    list(names);
    // Stored before both passes, so the UI thread and the pool both render with rotation 1.
    ASSERT_TRUE(RememberThumbRotation(ThumbCachePath(state, 1, state.CurrentFolder, "rotated.jpg"), 1));

    std::map<int, Dib> onUiThread;
    std::map<int, QByteArray> uiFiles;
    for (int i = 1; i <= names.size(); ++i) {
        ASSERT_TRUE(LoadThumbnail(state, i).Produced) << names[i - 1].toStdString();
        onUiThread[i] = *state.PhotoList[i].ThumbImage;
        // An empty array stands for no cache file, so the uncached tiny photo can still be
        // compared.
        uiFiles[i] = QFile::exists(cacheOf(names[i - 1])) ? ReadAll(cacheOf(names[i - 1])) : QByteArray();
        // Deleting the cache and clearing ThumbLoaded forces the pool pass to make every thumbnail
        // again; otherwise jobsFor would get no request.
        QFile::remove(cacheOf(names[i - 1]));
        state.PhotoList[i].ThumbLoaded = false;
    }
    EXPECT_TRUE(uiFiles[7].isEmpty()) << "a photo below 80x60 is not cached";

    std::map<int, ThumbnailResult> made = makeInPool(jobsFor(1, int(names.size())));
    for (int i = 1; i <= names.size(); ++i) {
        SCOPED_TRACE(names[i - 1].toStdString());
        ASSERT_TRUE(made[i].Outcome.Produced);
        // Applies the worker's result on the test thread, the same way the UI would.
        FinishLoadingThumbnail(state, i, made[i].Outcome, made[i].Thumbnail);
        EXPECT_TRUE(*state.PhotoList[i].ThumbImage == onUiThread[i]);
        EXPECT_TRUE(state.PhotoList[i].ThumbLoaded);
        const QByteArray file = QFile::exists(cacheOf(names[i - 1])) ? ReadAll(cacheOf(names[i - 1])) : QByteArray();
        EXPECT_EQ(file, uiFiles[i]);
    }
    // Only the finished files are left: no temporary file beside them.
    for (const QString& f : FilesIn(QFileInfo(cacheOf("x.jpg")).path()))
        EXPECT_TRUE(f.endsWith(".bmp") || f.endsWith(".dat")) << f.toStdString();
}

TEST_F(ThumbnailPoolTest, UnreadablePhotoComesBackBlackAndMarked)
{
    // A short header, then garbage and 70000 filler bytes: large enough to be read, but it cannot
    // be decoded.
    write("photos/Pics/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0garbage", 10) + QByteArray(70000, 'x'));
    list({"broken.jpg"});
    std::map<int, ThumbnailResult> made = makeInPool(jobsFor(1, 1));
    EXPECT_FALSE(made[1].Outcome.Produced);
    FinishLoadingThumbnail(state, 1, made[1].Outcome, made[1].Thumbnail);
    EXPECT_TRUE(state.PhotoList[1].UnreadableMark);
    EXPECT_EQ(Rgb(*state.PhotoList[1].ThumbImage, 40, 30), 0u);
    EXPECT_FALSE(QFile::exists(cacheOf("broken.jpg")));
}

TEST_F(ThumbnailPoolTest, NewWishListDropsWhatIsStillQueued)
{
    QStringList names;
    for (int i = 1; i <= 10; ++i) names << QString("p%1.jpg").arg(i);
    for (const QString& n : names) jpeg("photos/Pics/" + n, 640, 480);
    list(names);

    std::map<int, ThumbnailResult> results;
    ThumbnailPool pool([&](ThumbnailResult& r) { results[r.Job.Index] = r; }, 2);
    // Hold keeps the workers from starting jobs, so both Replace calls happen before anything is
    // made, and the second call discards the 8 queued jobs.
    pool.Hold(true);
    pool.Replace(jobsFor(1, 8));  // the first page...
    pool.Replace(jobsFor(9, 10)); // ...turned before any of it was made
    pool.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return pool.Idle() && results.size() == 2; }, 20000));
    // Runs any pending events before counting, so a late result from a dropped job would still be
    // noticed.
    QApplication::processEvents();
    EXPECT_EQ(pool.MadeCount(), 2);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_TRUE(results.count(9) && results.count(10));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(QFile::exists(cacheOf(names[i - 1])), i >= 9) << names[i - 1].toStdString();
}

TEST_F(ThumbnailPoolTest, RotationChangedWhileQueuedKeepsTheThumbnailOutOfTheCache)
{
    jpeg("photos/Pics/turn.jpg", 640, 480);
    list({"turn.jpg"});
    std::map<int, ThumbnailResult> results;
    ThumbnailPool pool([&](ThumbnailResult& r) { results[r.Job.Index] = r; }, 1);
    pool.Hold(true);
    pool.Replace(jobsFor(1, 1));  // made with rotation 0...
    // The job was queued with rotation 0; the hold keeps it from being made until after the
    // rotation changes.
    ASSERT_TRUE(RememberThumbRotation(ThumbCachePath(state, 1, state.CurrentFolder, "turn.jpg"), 1));
    pool.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 1; }, 20000));
    EXPECT_TRUE(results[1].Outcome.Produced);
    EXPECT_FALSE(results[1].Outcome.Saved);
    EXPECT_FALSE(QFile::exists(cacheOf("turn.jpg"))) << "...so it must not be stored as the turned photo's";

    // Queued after the change, it is stored.
    results.clear();
    // Without this, StartLoadingThumbnail would issue no new request; the new request picks up
    // rotation 1.
    state.PhotoList[1].ThumbLoaded = false;
    pool.Replace(jobsFor(1, 1));
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 1; }, 20000));
    EXPECT_TRUE(results[1].Outcome.Saved);
    EXPECT_EQ(results[1].Job.Request.Rotation, 1);
    EXPECT_TRUE(QFile::exists(cacheOf("turn.jpg")));
}

}  // namespace
