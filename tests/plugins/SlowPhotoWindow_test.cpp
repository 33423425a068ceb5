// The window while a photo decodes: a plug-in that takes half a minute on
// its photo holds up neither the painting nor the keys, and a step taken
// meanwhile lands on the photo after it.
#include "app/PluginServices.h"
#include "app/forms/FullScreenFlow.h"
#include "app/forms/Main.h"
#include "app/forms/SlideshowFlow.h"
#include "app/forms/ViewFlow.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "slideshow/forms/FullGamen.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"
#include "thumbnails/ThumbnailFeed.h"
#include "thumbnails/ThumbnailPool.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString BuildDir = QStringLiteral(KUVOLIA_BUILD_DIR);
const QString BadDir = QStringLiteral(BAD_PLUGIN_DIR);

// The longest time the window's thread went without serving a 5 ms timer.
class TickWatch {
public:
    TickWatch()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
        });
        timer_.start(5);
    }
    qint64 LongestGapMs() const { return std::max(longest_, clock_.elapsed()); }
    int Ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

class SlowPhotoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        // Only the tricks among the misbehaving plug-ins.
        ASSERT_TRUE(QFile::copy(BadDir + "/tricks.spi", spi.file("tricks.spi")));
        qputenv("KUVOLIA_SPI_PATH", spi.path().toUtf8());
        for (const auto& [name, grey] : {std::pair{"a.jpg", 40}, {"c.jpg", 200}, {"d.jpg", 120}}) {
            Dib d(320, 240);
            d.Fill(uint8_t(grey), uint8_t(grey), uint8_t(grey));
            ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file(name), d, 95));
        }
        // Large enough for the strip to make its thumbnail on a worker too
        // (a small file's is made on the spot).
        photos.write("b.trick", "TRICK:sleep\n" + QByteArray(ThumbnailFeed::SmallFileBytes, ' '));
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        InstallPluginServices(form->State.ProgramFolder, BuildDir);
        form->State.GlobalEffect = 0;
        form->State.GlobalSharpness = 0;

        form->State.StartupDone = true;
        form->show();
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = photos.path();
        BuildPhotoList(form->State);
        ASSERT_EQ(form->State.PhotoCount, 4);
        ASSERT_EQ(form->State.PhotoList[2].Name, "b.trick");
    }
    void TearDown() override
    {
        // The strip's worker is still on the slow photo until the plug-in is
        // given up; the window removes the plug-ins as it closes, so it
        // closes after that.
        WaitUntil([&] { return form->Strip().Feed().Pool()->Idle(); }, 30000);
        form.reset();
        RemovePluginServices();
        qunsetenv("KUVOLIA_SPI_PATH");
    }

    static int CentreGrey(const Dib& view) { return view.Row(view.Height() / 2)[3 * (view.Width() / 2) + 1]; }
    int ViewCentreGrey() const { return CentreGrey(form->View().Picture()); }

    // Runs act inside the full-screen view once it shows the photo on view;
    // returns when the view has closed.
    void InFullScreen(const std::function<void(TFullGamenForm&)>& act)
    {
        bool ran = false;
        QTimer::singleShot(20, [&] {
            TFullGamenForm* full = form->FullScreen().Form();
            if (!full) return ADD_FAILURE() << "no full-screen view";
            if (WaitUntil([&] { return CentreGrey(full->View().Picture()) != 0; })) {
                ran = true;
                act(*full);
            }
            if (form->State.FullScreenActive) FullKey(*full, Qt::Key_Escape);
        });
        form->FullScreen().Open(false);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(form->State.FullScreenActive);
    }
    static void FullKey(TFullGamenForm& full, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&full, &press);
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Control<QPushButton>(*form, "DummyBtn"), &press);
    }

    TempFolder program, runtime, photos, spi;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_F(SlowPhotoWindowTest, TheWindowPaintsAndStepsWhileAPluginTakesHalfAMinute)
{
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    ASSERT_TRUE(WaitUntil([&] { return form->State.DisplayedPhoto == "a.jpg"; }));
    ASSERT_NEAR(ViewCentreGrey(), 40, 4);

    TickWatch watch;
    int paints = 0;
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        form->View().repaint();
        ++paints;
    });
    repaint.start(20);
    QElapsedTimer clock;
    clock.start();
    form->State.CurrentPhoto = 2;
    form->OpenPhoto(2);  // the plug-in sleeps on it
    // A second on: the window went on, with the last photo on view and the
    // new one's name in the panel.
    WaitUntil([] { return false; }, 1000);
    EXPECT_LT(watch.LongestGapMs(), 200);
    EXPECT_GE(paints, 25);
    EXPECT_EQ(form->State.DisplayedPhoto, "a.jpg");
    EXPECT_EQ(Control<QLabel>(*form, "FileNameLbl")->text(), "b");
    EXPECT_NEAR(ViewCentreGrey(), 40, 4);

    // X meanwhile: the photo after it, long before the plug-in is given up.
    Key(Qt::Key_X);
    EXPECT_EQ(form->State.CurrentPhoto, 3);
    ASSERT_TRUE(WaitUntil([&] { return form->State.DisplayedPhoto == "c.jpg"; }, 5000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_NEAR(ViewCentreGrey(), 200, 4);
    EXPECT_EQ(Control<QLabel>(*form, "FileNameLbl")->text(), "c");
    EXPECT_FALSE(form->State.PhotoList[2].UnreadableMark) << "given up, not failed";
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_LT(watch.LongestGapMs(), 200);
    // And on again at once.
    Key(Qt::Key_X);
    ASSERT_TRUE(WaitUntil([&] { return form->State.DisplayedPhoto == "d.jpg"; }, 5000));
    EXPECT_NEAR(ViewCentreGrey(), 120, 4);
}

TEST_F(SlowPhotoWindowTest, XInFullScreenGoesPastAPhotoAPluginTakesHalfAMinuteOn)
{
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    ASSERT_TRUE(WaitUntil([&] { return form->State.DisplayedPhoto == "a.jpg"; }));
    InFullScreen([&](TFullGamenForm& full) {
        const ViewerState& s = form->State;
        TickWatch watch;
        QElapsedTimer clock;
        clock.start();
        FullKey(full, Qt::Key_X);  // the plug-in sleeps on b
        EXPECT_LT(clock.elapsed(), 1000) << "X waited for the decode";
        EXPECT_EQ(s.CurrentPhoto, 2);
        WaitUntil([] { return false; }, 1000);
        EXPECT_LT(watch.LongestGapMs(), 200);
        EXPECT_EQ(s.DisplayedPhoto, "a.jpg");
        EXPECT_NEAR(CentreGrey(full.View().Picture()), 40, 4);

        // X meanwhile: the photo after it, not b asked for again.
        FullKey(full, Qt::Key_X);
        EXPECT_EQ(s.CurrentPhoto, 3);
        ASSERT_TRUE(WaitUntil([&] { return s.DisplayedPhoto == "c.jpg"; }, 5000));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_NEAR(CentreGrey(full.View().Picture()), 200, 4);
        EXPECT_FALSE(s.PhotoList[2].UnreadableMark) << "given up, not failed";
        EXPECT_LT(watch.LongestGapMs(), 200);
        EXPECT_TRUE(s.FullScreenActive);

        // Z while b decodes again goes back past it, to a.
        FullKey(full, Qt::Key_Z);
        ASSERT_EQ(s.CurrentPhoto, 2);
        FullKey(full, Qt::Key_Z);
        EXPECT_EQ(s.CurrentPhoto, 1);
        ASSERT_TRUE(WaitUntil([&] { return s.DisplayedPhoto == "a.jpg"; }, 5000));
        EXPECT_NEAR(CentreGrey(full.View().Picture()), 40, 4);
    });
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A slideshow whose next slide the plug-in sleeps on: the window goes on
// meanwhile, and a stop key during that decode ends the run at once with
// the photo on screen current.
TEST_F(SlowPhotoWindowTest, ASlideshowWaitsForASlowSlideWithTheWindowLiveAndStopsAtOnce)
{
    ViewerState& s = form->State;
    s.CurrentPhoto = 1;
    form->OpenPhoto(1);
    ASSERT_TRUE(WaitUntil([&] { return s.DisplayedPhoto == "a.jpg"; }));
    s.SlideIntervalSeconds = 1;
    s.SlideNextFolder = s.SlideRepeat = 0;
    s.SlideEffect = 0;
    std::unique_ptr<TickWatch> watch;
    bool stopped = false;
    QElapsedTimer clock;
    QTimer::singleShot(0, [&] { watch = std::make_unique<TickWatch>(); });
    QTimer::singleShot(1500, [&] {
        // Past the display time, the slide b still decoding.
        EXPECT_TRUE(s.SlideshowRunning);
        EXPECT_EQ(s.CurrentPhoto, 2);
        EXPECT_EQ(s.DisplayedPhoto, "a.jpg");
        EXPECT_LT(watch->LongestGapMs(), 200);
        EXPECT_GE(watch->Ticks(), 100);
        stopped = true;
        clock.start();
        Key(Qt::Key_K);
    });
    form->Slideshow().RunHere();
    ASSERT_TRUE(stopped);
    EXPECT_LT(clock.elapsed(), 1000) << "the stop waited for the slide";
    EXPECT_FALSE(s.SlideshowRunning);
    WaitForOpen(*form);
    EXPECT_EQ(s.CurrentPhoto, 1);
    EXPECT_EQ(s.DisplayedPhoto, "a.jpg");
    EXPECT_NEAR(ViewCentreGrey(), 40, 4);
    EXPECT_FALSE(s.PhotoList[2].UnreadableMark) << "given up, not failed";
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Two panes, the plug-in asleep on the right one's photo: the left pane is
// drawn as its photo comes, the window goes on, and X meanwhile moves the
// panorama on to the next two photos.
TEST_F(SlowPhotoWindowTest, PanesComeEachAsItsPhotoIsDecodedAndXGoesPastASlowOne)
{
    ViewerState& s = form->State;
    s.CurrentPhoto = 1;
    form->OpenPhoto(1);
    ASSERT_TRUE(WaitUntil([&] { return s.DisplayedPhoto == "a.jpg"; }));
    const Dib& view = form->View().Picture();
    auto paneGrey = [&view](int pane) {
        return int(view.Row(view.Height() / 2)[3 * (view.Width() * (2 * pane - 1) / 4) + 1]);
    };

    TickWatch watch;
    QElapsedTimer clock;
    clock.start();
    form->MenuItem("PanoramicMenu")->trigger();  // a | b
    EXPECT_LT(clock.elapsed(), 1000) << "the panes were waited for";
    ASSERT_EQ(s.PanoramaMode, 1);
    ASSERT_TRUE(WaitUntil([&] { return paneGrey(1) != 0; }, 2000));
    WaitUntil([] { return false; }, 1000);
    EXPECT_LT(watch.LongestGapMs(), 200);
    EXPECT_NEAR(paneGrey(1), 40, 4);
    EXPECT_EQ(paneGrey(2), 0);  // b still decoding
    EXPECT_EQ(s.PaneState[1].DisplayedPhoto, "a.jpg");
    EXPECT_TRUE(form->Viewer().OpenPending());

    Key(Qt::Key_X);  // c | d, long before the plug-in is given up
    EXPECT_EQ(s.CurrentPhoto, 3);
    ASSERT_TRUE(WaitUntil([&] { return !form->Viewer().OpenPending(); }, 5000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_NEAR(paneGrey(1), 200, 4);
    EXPECT_NEAR(paneGrey(2), 120, 4);
    EXPECT_EQ(s.PaneState[1].DisplayedPhoto, "c.jpg");
    EXPECT_EQ(s.PaneState[2].DisplayedPhoto, "d.jpg");
    EXPECT_EQ(s.DisplayedPhoto, "c.jpg");
    EXPECT_EQ(s.PaneCount, 2);
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【パノラマモード】"));
    EXPECT_FALSE(s.PhotoList[2].UnreadableMark) << "given up, not failed";
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_LT(watch.LongestGapMs(), 200);
}

}  // namespace

// A small file a plug-in reads is made on a worker like a large one: the
// plug-ins take turns, and the window must not wait on the spot for one
// that another photo keeps busy (here half a minute).
TEST_F(SlowPhotoWindowTest, ASmallPluginPhotoInTheStripDoesNotWaitForABusyPlugin)
{
    form->State.CurrentPhoto = 2;
    form->OpenPhoto(2);  // the plug-in sleeps on it
    WaitUntil([] { return false; }, 300);
    photos.write("e.trick", "TRICK:ok\n");  // small: made on the spot before
    BuildPhotoList(form->State);
    ASSERT_EQ(form->State.PhotoList[5].Name, "e.trick");
    form->State.CurrentPhoto = 3;
    QElapsedTimer clock;
    clock.start();
    form->Strip().DrawStrip(1, false);
    EXPECT_LT(clock.elapsed(), 1000);
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);  // the slow photo is given up
    ASSERT_TRUE(WaitUntil([&] { return form->State.PhotoList[5].ThumbLoaded; }, 30000));
}
