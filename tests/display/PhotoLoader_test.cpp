// The decode of the photo being opened, on a worker: only the newest
// request arrives, on the loader's thread, and one given up stops early.
#include "decode/DecodeStop.h"
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "display/PhotoLoader.h"
#include "display/PhotoPrefetch.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"

#include <QElapsedTimer>
#include <QThread>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A plug-in stand-in that holds each decode until it is let go, and says
// whether the decode it held was given up.
struct HeldPlugins {
    std::mutex lock;
    std::condition_variable changed;
    int waiting = 0;
    bool letGo = false;
    QStringList givenUp;
    HeldPlugins()
    {
        SetPluginLoader([this](const QString& path, Dib& out) {
            std::unique_lock guard(lock);
            ++waiting;
            changed.notify_all();
            changed.wait_for(guard, std::chrono::seconds(10), [&] { return letGo || DecodeStop::Requested(); });
            if (DecodeStop::Requested()) {
                givenUp << QFileInfo(path).fileName();
                return false;
            }
            out.SetSize(4, 3);
            out.Fill(9, 9, 9);
            return true;
        });
    }
    ~HeldPlugins() { SetPluginLoader({}); }
    void WaitForDecodes(int count)
    {
        std::unique_lock guard(lock);
        changed.wait_for(guard, std::chrono::seconds(10), [&] { return waiting >= count; });
    }
    void LetGo()
    {
        {
            const std::lock_guard guard(lock);
            letGo = true;
        }
        changed.notify_all();
    }
    // The loader's stop flags are read without this lock: look again now and then.
    void Nudge() { changed.notify_all(); }
};

OpenRequest RequestFor(const QString& path)
{
    OpenRequest request;
    request.Path = path;
    request.Name = QFileInfo(path).fileName();
    return request;
}

TEST(PhotoLoader, OnlyTheNewestRequestArrivesAndTheOneReplacedStops)
{
    TempFolder folder;
    HeldPlugins plugins;
    PhotoLoader loader;
    QStringList arrived;
    Qt::HANDLE arrivedOn = nullptr;
    auto note = [&](const OpenRequest& r, DecodedPhoto& result) {
        arrived << r.Name + (result.Decoded ? " decoded" : " failed");
        arrivedOn = QThread::currentThreadId();
    };
    loader.Start(RequestFor(folder.write("first.slow", "x")), note);
    plugins.WaitForDecodes(1);
    loader.Start(RequestFor(folder.write("second.slow", "x")), note);
    EXPECT_TRUE(loader.Pending());
    // The first is told to stop while its plug-in still holds it.
    ASSERT_TRUE(WaitUntil([&] {
        plugins.Nudge();
        const std::lock_guard guard(plugins.lock);
        return plugins.givenUp.contains("first.slow");
    }));
    plugins.WaitForDecodes(2);
    plugins.LetGo();
    ASSERT_TRUE(WaitUntil([&] { return !loader.Pending(); }));
    QApplication::processEvents();
    EXPECT_EQ(arrived, QStringList{"second.slow decoded"});
    EXPECT_EQ(arrivedOn, QThread::currentThreadId());
}

TEST(PhotoLoader, SettleWaitsAndDeliversAtOnceAndCancelDeliversNothing)
{
    TempFolder folder;
    const QString path = folder.file("p.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, SyntheticPhoto(64, 48, 3), 90));
    PhotoLoader loader;
    int calls = 0;
    Dib got;
    loader.Start(RequestFor(path), [&](const OpenRequest&, DecodedPhoto& result) {
        ++calls;
        got = result.Pixels;
    });
    loader.Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(loader.Pending());
    Dib direct;
    ASSERT_TRUE(DecodePhoto(path, ".jpg", direct));
    EXPECT_TRUE(got == direct);
    QApplication::processEvents();  // the queued delivery of the same decode is not a second one
    EXPECT_EQ(calls, 1);

    loader.Start(RequestFor(path), [&](const OpenRequest&, DecodedPhoto&) { ++calls; });
    loader.Cancel();
    EXPECT_FALSE(loader.Pending());
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(calls, 1);
}

TEST(DecodeStop, AJpegGivenUpStopsWithItsReason)
{
    TempFolder folder;
    const QString path = folder.file("p.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, SyntheticPhoto(640, 480, 3), 90));
    std::atomic<bool> stop = true;
    Dib out;
    QString error;
    {
        const DecodeStop::Scope scope(stop);
        EXPECT_FALSE(JpegCodec::Decode(path, out, 1, false, &error));
    }
    EXPECT_EQ(error, "Decode given up");
    EXPECT_TRUE(out.IsEmpty());
    // Outside the scope the flag is nobody's.
    EXPECT_TRUE(JpegCodec::Decode(path, out));
}

// The photos ahead give way to the window's thread and to the photo asked for.
TEST(PhotoPrefetch, DecodesAheadAtALowerPriorityThanTheOpen)
{
    auto niceness = [] { return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid))); };
    std::mutex lock;
    std::map<QString, int> decodedAt;
    SetPluginLoader([&](const QString& path, Dib& out) {
        const std::lock_guard guard(lock);
        decodedAt[QFileInfo(path).fileName()] = niceness();
        out.SetSize(4, 3);
        return true;
    });
    TempFolder folder;
    PhotoPrefetch prefetch;
    prefetch.Want(QStringList{folder.write("ahead.slow", "x")}, 1'000'000);
    EXPECT_TRUE(WaitUntil([&] { return prefetch.Idle(); }));
    PhotoLoader loader;
    loader.Start(RequestFor(folder.write("asked.slow", "x")), [](const OpenRequest&, DecodedPhoto&) {});
    loader.Settle();
    SetPluginLoader({});
    const std::lock_guard guard(lock);
    EXPECT_EQ(decodedAt["ahead.slow"], std::max(niceness(), 5));
    EXPECT_EQ(decodedAt["asked.slow"], niceness());
}

// Stepping on past a photo being decoded ahead stops its decode.
TEST(PhotoPrefetch, ADecodeNoLongerWantedStops)
{
    std::atomic<bool> started = false, givenUp = false;
    SetPluginLoader([&](const QString&, Dib& out) {
        started = true;
        for (int waited = 0; waited < 5000 && !DecodeStop::Requested(); waited += 5) QThread::msleep(5);
        givenUp = DecodeStop::Requested();
        out.SetSize(4, 3);
        return !givenUp;
    });
    TempFolder folder;
    PhotoPrefetch prefetch;
    const QString ahead = folder.write("ahead.slow", "x");
    prefetch.Want(QStringList{ahead}, 1'000'000);
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    QElapsedTimer clock;
    clock.start();
    prefetch.Want(QStringList{}, 1'000'000);
    EXPECT_TRUE(WaitUntil([&] { return prefetch.Idle(); }));
    EXPECT_TRUE(givenUp);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(prefetch.Ready(ahead));
    SetPluginLoader({});
}

}  // namespace
