// Slideshows in the main window, started from the menu through the
// settings dialog, over a folder of real JPEGs.
#include "app/SlideshowFixture.h"
#include "app/forms/SlideshowFlow.h"
#include "display/forms/PhotoView.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"
#include "platform/forms/ScreenSaver.h"
#include "slideshow/forms/FullGamen.h"
#include "support/PrivateBus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

TEST_F(SlideshowWindowTest, EachEffectRunsToTheEndAndLeavesTheLastPhotoOnView)
{
    for (int effect = 0; effect <= 3; ++effect) {
        SCOPED_TRACE(effect);
        form->State.SlideEffect = effect;
        form->State.CurrentPhoto = 1;
        // The photos come in order: the centre of the view is noted during
        // every wait, and only then is the next key pressed.
        std::vector<int> seen;
        int ticks = 0;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!form->State.SlideshowRunning || form->State.SlideTransitionRunning) return;
            if (seen.empty() || seen.back() != PhotoOfCentre()) seen.push_back(PhotoOfCentre());
            if (++ticks % 4 == 0) Key(Qt::Key_X);
        });
        sampler.start(5);
        RunFromMenu();
        sampler.stop();
        std::erase(seen, 0);  // the black first frame
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(form->State.DisplayedPhoto, "p06.jpg");
        EXPECT_EQ(PhotoOfCentre(), 6);
        EXPECT_EQ(SizeText(), "160x120");
        // No shooting date beside it: the name takes the panel's width less 2.
        EXPECT_EQ(Control<QLabel>(*form, "FileNameLbl")->width(), Control<QWidget>(*form, "ExifPnl")->width() - 2);
        EXPECT_EQ(form->windowTitle(), "Kuvolia");
        EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【全体を表示中】"));
        EXPECT_TRUE(form->State.CommandsEnabled);
        EXPECT_TRUE(form->State.SlideBuffer.IsEmpty());
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(form->State.SlideEffect, 3);  // what the dialog committed
}

TEST_F(SlideshowWindowTest, AKeyDuringTheWaitStopsAndThePhotoOnViewStaysCurrent)
{
    form->State.SlideEffect = 0;
    // Real time: the first slide at 1 s, the next one prepared and waiting.
    QTimer::singleShot(1600, [this] { Key(Qt::Key_K); });
    RunFromMenu();
    const ViewerState& s = form->State;
    EXPECT_FALSE(s.SlideshowRunning);
    EXPECT_LT(s.CurrentPhoto, PhotoCount);  // stopped early
    EXPECT_EQ(s.DisplayedPhoto, s.PhotoList[size_t(s.CurrentPhoto)].Name);
    EXPECT_EQ(PhotoOfCentre(), s.CurrentPhoto);  // the photo on screen is the current one
    EXPECT_EQ(form->windowTitle(), "Kuvolia");
    // The window takes commands again: the next key steps on from there.
    const int before = s.CurrentPhoto;
    Key(Qt::Key_X);
    EXPECT_EQ(s.CurrentPhoto, before + 1);
}

TEST_F(SlideshowWindowTest, ADialogOpenedDuringARunTakesItsKeys)
{
    // As the unsaved-edits prompt does when the run leaves an edited photo:
    // Esc must reach the dialog, not stop or step the run.
    int result = -1;
    QTimer::singleShot(1200, [&] {
        QDialog prompt(form.get());
        QTimer::singleShot(100, &prompt, [&prompt] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&prompt, &escape);
        });
        QTimer::singleShot(3000, &prompt, [&prompt] { prompt.done(99); });  // never answered
        result = prompt.exec();
        form->Slideshow().Stop();
    });
    RunFromMenu();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(form->State.SlideshowRunning);
}

TEST_F(SlideshowWindowTest, ClosingTheWindowDuringARunStopsItAndTheWindowStays)
{
    bool accepted = true;
    QTimer::singleShot(1500, [&] {
        QCloseEvent close;
        QApplication::sendEvent(form.get(), &close);
        accepted = close.isAccepted();
    });
    RunFromMenu();
    EXPECT_FALSE(accepted);
    EXPECT_LT(form->State.CurrentPhoto, PhotoCount);
    EXPECT_TRUE(form->State.CommandsEnabled);
}

TEST_F(SlideshowWindowTest, UnreadablePhotosShowBlackWithoutAMessageAndTheRunGoesOn)
{
    TempFolder broken;
    for (int i = 1; i <= 3; ++i) broken.write(QString("x%1.jpg").arg(i), "not a jpeg at all");
    Open(broken.path());
    form->State.SlideEffect = 2;
    auto pump = PumpNextKey();
    RunFromMenu();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(form->State.PhotoList[size_t(i)].UnreadableMark) << i;
    EXPECT_EQ(SizeText(), QStringLiteral("読み込みエラー"));
    EXPECT_EQ(CentreRed(), 0);
    EXPECT_TRUE(form->State.CommandsEnabled);
}

TEST_F(SlideshowWindowTest, AnInvalidFreeTimeIsRefusedAndTheDialogStaysOpen)
{
    const QStringList before = FilesIn(program.path());
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        WithDialog([&](TSlideForm& d) {
            Control<QLineEdit>(d, "TimeNiniEdit")->setText("1.5");
            Control<QPushButton>(d, "StartBtn")->click();
            stillOpen = d.isVisible();
            Control<QPushButton>(d, "CancelBtn")->click();
        });
    });
    form->MenuItem("MSlideMenu")->trigger();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{QStringLiteral("表示間隔の秒数は"), QStringLiteral("１秒以上の整数が指定できます。")}));
    EXPECT_EQ(form->State.SlideFreeSeconds, 1);
    EXPECT_FALSE(form->State.PhotoDisplayed());  // no run
}

TEST_F(SlideshowWindowTest, TheRunHoldsOffTheScreenSaverOnTheSessionBus)
{
    PrivateBus bus;
    if (bus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    FakeScreenSaverService service(bus.Address());
    ScreenSaverInhibitor::BusAddressOverride() = bus.Address();
    form->State.SlideEffect = 0;
    QStringList duringRun;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (form->State.SlideshowRunning) duringRun = service.Calls();
    });
    look.start(5);
    auto pump = PumpNextKey();
    RunFromMenu();
    ScreenSaverInhibitor::BusAddressOverride().clear();
    QDBusConnection::disconnectFromBus(QStringLiteral("kuvolia-screensaver"));
    ASSERT_EQ(duringRun.size(), 1);
    EXPECT_TRUE(duringRun[0].startsWith(QStringLiteral("Inhibit Kuvolia")));
    EXPECT_EQ(service.Calls().value(1), "UnInhibit 41");
}

TEST_F(SlideshowWindowTest, FullScreenFitsThePhotoToTheScreenAndEscRestoresTheView)
{
    Show(3);
    const QRect screen = form->screen()->geometry();
    bool active = false;
    int width = 0, height = 0, red = -1;
    QTimer::singleShot(200, [&] {
        TFullGamenForm* full = form->FullScreen().Form();
        ASSERT_NE(full, nullptr);
        active = form->State.FullScreenActive;
        width = form->State.ViewWidth;
        height = form->State.ViewHeight;
        const Dib& picture = full->View().Picture();
        red = picture.Row(picture.Height() / 2)[3 * (picture.Width() / 2) + 2];
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(full, &esc);
    });
    Key(Qt::Key_F11);  // returns when the view has closed
    EXPECT_TRUE(active);
    EXPECT_EQ(width, screen.width());
    EXPECT_EQ(height, screen.height());
    EXPECT_NEAR(red, RedOf(3), 12);
    EXPECT_FALSE(form->State.FullScreenActive);
    EXPECT_EQ(form->State.ViewWidth, 800);
    EXPECT_EQ(form->State.ViewHeight, 600);
    EXPECT_EQ(form->FullScreen().Form(), nullptr);
    EXPECT_NEAR(CentreRed(), RedOf(3), 12);  // drawn again for the main view
}

TEST_F(SlideshowWindowTest, FullScreenStartRunsTheSlideshowThereAndStaysOpenUntilEsc)
{
    form->State.SlideEffect = 3;
    auto pump = PumpNextKey();
    bool ranThere = false;
    int lastRed = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TFullGamenForm* full = form->FullScreen().Form();
        if (!full) return;
        if (form->State.SlideshowRunning) ranThere = true;
        if (!ranThere || form->State.SlideshowRunning) return;
        watch.stop();
        const Dib& picture = full->View().Picture();
        lastRed = picture.Row(picture.Height() / 2)[3 * (picture.Width() / 2) + 2];
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(full, &esc);
    });
    watch.start(20);
    RunFromMenu("FullStartBtn");
    EXPECT_TRUE(ranThere);
    EXPECT_EQ(form->State.DisplayedPhoto, "p06.jpg");
    EXPECT_NEAR(lastRed, RedOf(6), 12);
    EXPECT_FALSE(form->State.FullScreenActive);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SlideshowWindowTest, FullScreenWithoutAPhotoExplainsItself)
{
    form->MenuItem("N47")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("このメニューは、現在表示されている写真を"));
    EXPECT_EQ(form->FullScreen().Form(), nullptr);
}

// Panorama modes share the fixture's folder of six coloured photos.
TEST_F(SlideshowWindowTest, PanoramaFourShowsFourPhotosInTheGridAndStepsByFour)
{
    Show(1);
    form->MenuItem("Panoramic4Menu")->trigger();
    WaitForOpen(*form);  // the panes decode on a worker
    const ViewerState& s = form->State;
    EXPECT_EQ(s.PanoramaMode, 3);
    EXPECT_EQ(s.PaneCount, 4);
    auto redAt = [this](int x, int y) { return int(ViewPicture().Row(y)[3 * x + 2]); };
    const int centres[5][2] = {{0, 0}, {200, 150}, {600, 150}, {200, 450}, {600, 450}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(s.PaneState[size_t(n)].DisplayedPhoto, QString("p%1.jpg").arg(n, 2, 10, QChar('0')));
        EXPECT_NEAR(redAt(centres[n][0], centres[n][1]), RedOf(n), 12) << n;
    }
    EXPECT_EQ(s.DisplayedPhoto, "p01.jpg");  // the displayed state is pane 1's
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【パノラマモード】"));
    Key(Qt::Key_1);  // rotation is refused while the panes show
    ASSERT_EQ(dialogs.shown.size(), 1);
    Key(Qt::Key_X);  // the next group: 5 and 6, the last two panes black
    EXPECT_EQ(s.CurrentPhoto, 5);
    EXPECT_EQ(s.PaneState[2].DisplayedPhoto, "p06.jpg");
    EXPECT_TRUE(s.PaneState[3].DisplayedPhoto.isEmpty());
    EXPECT_EQ(redAt(200, 450), 0);
}

// The panes of a slide decode one after another: the run's wait lasts
// until the last one has come, however early the next key ends it.
TEST_F(SlideshowWindowTest, APanoramaSlideshowBringsEachPairWhole)
{
    // Photo 4 large enough to take a while, its colour as before.
    Dib large(4000, 3000);
    large.Fill(uint8_t(RedOf(4)), 100, 50);
    ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file("p04.jpg"), large, 95));
    Show(1);
    form->MenuItem("PanoramicMenu")->trigger();
    WaitForOpen(*form);
    form->State.SlideEffect = 0;
    std::vector<std::pair<int, int>> seen;
    int ticks = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!form->State.SlideshowRunning || form->State.SlideTransitionRunning) return;
        const std::pair<int, int> panes{PhotoAt(ViewPicture(), 200, 300), PhotoAt(ViewPicture(), 600, 300)};
        if (seen.empty() || seen.back() != panes) seen.push_back(panes);
        if (++ticks % 4 != 0) return;
        // Sent bare: the fixture's key would wait for the slide itself.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
        QApplication::sendEvent(Control<QPushButton>(*form, "DummyBtn"), &press);
    });
    sampler.start(5);
    RunFromMenu();
    sampler.stop();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 6}, {6, 0}}));
    EXPECT_EQ(form->State.PaneState[1].DisplayedPhoto, "p06.jpg");
    EXPECT_TRUE(form->State.PaneState[2].DisplayedPhoto.isEmpty());
    EXPECT_EQ(PhotoAt(ViewPicture(), 200, 300), 6);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SlideshowWindowTest, DoubleClickOnTheLeftHalfOfAReversedPairOpensThatPhotoAlone)
{
    Show(2);
    form->MenuItem("PanoramicRLMenu")->trigger();
    WaitForOpen(*form);  // the panes decode on a worker
    EXPECT_NEAR(int(ViewPicture().Row(300)[3 * 600 + 2]), RedOf(2), 12);  // pane 1 on the right
    EXPECT_NEAR(int(ViewPicture().Row(300)[3 * 200 + 2]), RedOf(3), 12);
    emit Control<TPhotoView>(*form, "ViewImg")->doubleClicked(QPoint(100, 300));
    WaitForOpen(*form);
    EXPECT_EQ(form->State.PanoramaMode, 0);
    EXPECT_EQ(form->State.DisplayedPhoto, "p03.jpg");
    EXPECT_TRUE(form->MenuItem("NoPanoramicMenu")->isChecked());
}

TEST_F(SlideshowWindowTest, StateLabelClickSwitchesPanoramaOnAndOff)
{
    QLabel* joutai = Control<QLabel>(*form, "JoutaiLbl");
    auto click = [this, joutai] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(joutai, &press);
        WaitForOpen(*form);
    };
    click();  // no photo: only the mode changes
    EXPECT_EQ(form->State.PanoramaMode, 1);
    EXPECT_FALSE(form->State.PhotoDisplayed());
    click();
    EXPECT_EQ(form->State.PanoramaMode, 0);
    EXPECT_EQ(joutai->text(), QStringLiteral("【写真未表示】"));
    Show(1);
    click();
    EXPECT_EQ(form->State.PaneState[2].DisplayedPhoto, "p02.jpg");
    click();
    EXPECT_EQ(form->State.PanoramaMode, 0);
    EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");
    EXPECT_NEAR(CentreRed(), RedOf(1), 12);
}

TEST_F(SlideshowWindowTest, APressOrLosingTheFocusStopsTheRunAndThePhotoOnViewStaysCurrent)
{
    auto press = [this](const char* control) {
        QWidget* w = Control<QWidget>(*form, control);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    auto loseFocus = [] {
        QEvent e(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &e);
    };
    struct Case {
        const char* name;
        bool inTransition;  // else in the wait after the first slide
        std::function<void()> act;
    };
    const Case cases[] = {
        {"press on the view in a wait", false, [&] { press("ViewImg"); }},
        {"press on the view in a transition", true, [&] { press("ViewImg"); }},
        {"press on a folder button in a wait", false, [&] { press("FolderRadio1"); }},
        {"press on the state label in a transition", true, [&] { press("JoutaiLbl"); }},
        {"focus lost in a wait", false, loseFocus},
        {"focus lost in a transition", true, loseFocus},
    };
    ViewerState& s = form->State;
    s.SlideEffect = 2;
    s.PageSpeed = 4;  // a one-pixel strip: a transition of 801 steps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.CurrentPhoto = 1;
        s.DisplayedPhoto.clear();
        bool firstSlideSeen = false, acted = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (acted || !s.SlideshowRunning) return;
            if (s.SlideshowWaiting && PhotoOfCentre() == 1) firstSlideSeen = true;
            if (!firstSlideSeen) return;
            if (c.inTransition && !s.SlideTransitionRunning) {
                if (s.SlideshowWaiting) Key(Qt::Key_X);  // on to the next transition at once
                return;
            }
            acted = true;
            c.act();
        });
        watch.start(1);
        RunFromMenu();
        watch.stop();
        ASSERT_TRUE(acted);
        // Stopped in the wait: the prepared photo 2 is undone; in the
        // transition: photo 2 is completed and becomes current.
        const int expected = c.inTransition ? 2 : 1;
        EXPECT_EQ(s.CurrentPhoto, expected);
        EXPECT_EQ(s.DisplayedPhoto, s.PhotoList[size_t(expected)].Name);
        EXPECT_EQ(PhotoOfCentre(), expected);
        EXPECT_EQ(PhotoAt(ViewPicture(), 475, 300), expected);  // complete to its right edge
        EXPECT_FALSE(s.SlideshowRunning);
        EXPECT_TRUE(s.CommandsEnabled);
        EXPECT_EQ(form->windowTitle(), "Kuvolia");
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SlideshowWindowTest, APaneWhoseKvoFileHasZoomOnShowsZoomed)
{
    // Photo 2 saved zoomed in wider than the view: 160 pixels drawn over 800.
    // The zoom keeps the photo's width relative to the view, so in a pane of
    // half the view it is still wider than the pane.
    Show(2);
    for (int i = 0; i < 8 && form->State.ZoomPercent <= 500; ++i) Key(Qt::Key_B);
    ASSERT_TRUE(form->State.ZoomActive);
    ASSERT_GT(form->State.ZoomPercent, 500);
    ASSERT_TRUE(WriteKvoFile(form->State, photos.file(KvoFileName("p02.jpg", 0))));
    Key(Qt::Key_N);
    Open(photos.path());
    int kvo = 0;
    for (int i = 1; i <= form->State.PhotoCount; ++i)
        if (IsKvoName(form->State.PhotoList[size_t(i)].Name)) kvo = i;
    ASSERT_GT(kvo, 1);
    Show(kvo - 1);
    form->MenuItem("PanoramicMenu")->trigger();
    WaitForOpen(*form);  // the panes decode on a worker
    ASSERT_TRUE(IsKvoName(form->State.PaneState[2].DisplayedPhoto));
    // Fitted, the small photo would stand in the middle of the right pane with
    // black around it; zoomed it fills the pane to its left edge.
    EXPECT_EQ(PhotoAt(ViewPicture(), 405, 300), 2);
    EXPECT_EQ(PhotoAt(ViewPicture(), 795, 300), 2);
    // The plain photo in pane 1 stays fitted: black beside it.
    EXPECT_EQ(RedAt(ViewPicture(), 5, 300), 0);
    EXPECT_FALSE(form->State.ZoomActive);
    EXPECT_EQ(form->State.PaneCount, 2);

    // The zoomed photo in the first pane: the labels speak of the panorama,
    // not of the magnification it was shown at before.
    Key(Qt::Key_N);
    Show(kvo);
    ASSERT_TRUE(form->State.ZoomActive);
    ASSERT_NE(Control<QLabel>(*form, "RitsuLbl")->text(), "   %");
    form->MenuItem("PanoramicMenu")->trigger();
    WaitForOpen(*form);  // the panes decode on a worker
    EXPECT_EQ(PhotoAt(ViewPicture(), 5, 300), 2);
    EXPECT_EQ(Control<QLabel>(*form, "RitsuLbl")->text(), "   %");
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), "【パノラマモード】");
}
