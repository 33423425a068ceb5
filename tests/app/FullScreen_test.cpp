// The full-screen view driven from inside: its keys, the pointer it parks,
// panning a zoomed photo, the wheel, the ways it closes and a slideshow
// started there with F9.
#include "app/SlideshowFixture.h"
#include "display/forms/PhotoView.h"
#include "platform/forms/WindowPlacement.h"
#include "slideshow/forms/FullGamen.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

namespace {

class FullScreenTest : public SlideshowWindowTest {
protected:
    // Opens the view over the photo on display with F11, waits for its first
    // paint, calls act inside it and returns once the view has closed (Esc
    // closes it when act left it open).
    void InFullScreen(const std::function<void(TFullGamenForm&)>& act)
    {
        const QString shown = form->State.DisplayedPhoto;
        bool ran = false;
        // A timer, not a posted call: the view's first paint is posted as it opens.
        QTimer::singleShot(20, [&] {
            TFullGamenForm* full = form->FullScreen().Form();
            if (!full) return ADD_FAILURE() << "no full-screen view";
            const Dib& picture = full->View().Picture();
            // Drawn for the screen: the middle row no longer all black as the view opened.
            auto drawn = [&] {
                for (int x = 0; x < picture.Width(); x += 8)
                    if (RedAt(picture, x, picture.Height() / 2) > 0) return true;
                return false;
            };
            // And on screen: before its window is exposed, pointer moves miss the view.
            if (WaitUntil([&] { return drawn() && full->windowHandle()->isExposed(); })) {
                ran = true;
                act(*full);
            }
            if (form->State.FullScreenActive) FullKey(*full, Qt::Key_Escape);
        });
        Key(Qt::Key_F11);
        EXPECT_TRUE(ran) << "the view did not open over " << shown.toStdString();
        EXPECT_FALSE(form->State.FullScreenActive);
    }

    static void FullKey(TFullGamenForm& full, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&full, &press);
        WaitForOpen();
    }

    // Mouse input as the window system delivers it: to the window, which
    // hands it to the widget under the pointer.
    static void Mouse(TFullGamenForm& full, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(full.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(full.windowHandle(), &event);
    }

    static void Wheel(TFullGamenForm& full, int delta)
    {
        const QPoint at(full.width() / 2, full.height() / 2);
        QWheelEvent event(QPointF(at), QPointF(full.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(full.windowHandle(), &event);
        WaitForOpen();
    }

    QRect Screen() const { return form->screen()->geometry(); }
    static int CentrePhoto(TFullGamenForm& full)
    {
        const Dib& p = full.View().Picture();
        return PhotoAt(p, p.Width() / 2, p.Height() / 2);
    }
};

enum class Pointer { Untouched, Parked, Centre };

struct KeyCase {
    const char* name;
    std::vector<int> keys;  // the last one is the key under test
    Qt::KeyboardModifiers modifiers;
    int stripDirection;
    Pointer pointer;
    std::function<void(const ViewerState&, TFullGamenForm&)> check;
};

}  // namespace

TEST_F(FullScreenTest, EachKeyOfTheViewActsThereAndLeavesItOpen)
{
    const std::vector<KeyCase> cases = {
        {"X: the next photo", {Qt::Key_X}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm& full) {
             EXPECT_EQ(s.CurrentPhoto, 4);
             EXPECT_EQ(s.DisplayedPhoto, "p04.jpg");
             EXPECT_EQ(CentrePhoto(full), 4);
         }},
        {"Z: the previous photo", {Qt::Key_Z}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm& full) {
             EXPECT_EQ(s.CurrentPhoto, 2);
             EXPECT_EQ(CentrePhoto(full), 2);
         }},
        {"X with the strip right to left: still the next index", {Qt::Key_X}, {}, -1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm& full) {
             EXPECT_EQ(s.CurrentPhoto, 4);
             EXPECT_EQ(CentrePhoto(full), 4);
         }},
        {"M: wide mode on", {Qt::Key_M}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm&) { EXPECT_TRUE(s.WideMode); }},
        {"1: turned left", {Qt::Key_1}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm&) {
             EXPECT_EQ(s.PhotoRotation, 255);
             EXPECT_EQ(s.ImageWidth, 120);
         }},
        {"2: turned right", {Qt::Key_2}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm&) {
             EXPECT_EQ(s.PhotoRotation, 1);
             EXPECT_EQ(s.ImageWidth, 120);
         }},
        {"B: zoomed in", {Qt::Key_B}, {}, 1, Pointer::Centre,
         [](const ViewerState& s, TFullGamenForm& full) {
             EXPECT_TRUE(s.ZoomActive);
             EXPECT_EQ(full.View().cursor().shape(), Qt::SizeAllCursor);
         }},
        {"B then V: zoomed out again", {Qt::Key_B, Qt::Key_B, Qt::Key_V}, {}, 1, Pointer::Centre,
         [](const ViewerState& s, TFullGamenForm&) {
             EXPECT_TRUE(s.ZoomActive);  // V lowered the percentage: checked for every V below
         }},
        {"B then N: zoom left", {Qt::Key_B, Qt::Key_N}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm& full) {
             EXPECT_FALSE(s.ZoomActive);
             EXPECT_EQ(CentrePhoto(full), 3);
         }},
        {"F12: fast mode", {Qt::Key_F12}, {}, 1, Pointer::Parked,
         [](const ViewerState& s, TFullGamenForm&) { EXPECT_EQ(s.QualityMode, 1); }},
        {"F8: comments off", {Qt::Key_F8}, {}, 1, Pointer::Untouched,
         [](const ViewerState& s, TFullGamenForm&) { EXPECT_EQ(s.CommentDisplay, 0); }},
        {"F7: the comment moves from below to the left", {Qt::Key_F7}, {}, 1, Pointer::Untouched,
         [](const ViewerState& s, TFullGamenForm&) { EXPECT_EQ(s.CommentPosition, 3); }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerState& s = form->State;
        s.StripDirection = c.stripDirection;
        s.WideMode = false;
        s.QualityMode = 0;
        s.CommentDisplay = 1;
        s.CommentPosition = 1;
        s.PhotoList[3].ThumbRotationKept = false;  // a turn is remembered for the photo
        s.PhotoList[3].ThumbRotation = 0;
        Show(3);
        ASSERT_EQ(s.PhotoRotation, 0);
        InFullScreen([&](TFullGamenForm& full) {
            const QPoint before(7, 9);
            QCursor::setPos(before);
            int percentBefore = 0;
            for (int key : c.keys) {
                percentBefore = s.ZoomPercent;
                FullKey(full, key, c.modifiers);
            }
            // The pointer moves the view made arrive as events: the cursor is
            // judged once they are in, as the user sees it.
            QCoreApplication::processEvents();
            EXPECT_TRUE(s.FullScreenActive);
            EXPECT_EQ(s.ViewWidth, Screen().width());
            if (c.keys.back() == Qt::Key_V) { EXPECT_LT(s.ZoomPercent, percentBefore); }
            if (c.keys.back() == Qt::Key_B) { EXPECT_GT(s.ZoomPercent, percentBefore); }
            c.check(s, full);
            if (!PointerMovable()) {
                // Where no program may move the pointer (Wayland) a parked one is only hidden.
                if (c.pointer == Pointer::Parked) { EXPECT_EQ(full.View().cursor().shape(), Qt::BlankCursor); }
                return;
            }
            if (c.pointer == Pointer::Parked) { EXPECT_EQ(QCursor::pos(), Screen().bottomRight()); }
            if (c.pointer == Pointer::Centre) { EXPECT_EQ(QCursor::pos(), Screen().center()); }
            if (c.pointer == Pointer::Untouched) { EXPECT_EQ(QCursor::pos(), before); }
        });
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(' ').toStdString();
        dialogs.shown.clear();
        EXPECT_EQ(s.ViewWidth, 800);
        if (s.ZoomActive) Key(Qt::Key_N);
    }
}

TEST_F(FullScreenTest, EachWayOfClosingRestoresTheMainView)
{
    const std::vector<std::pair<const char*, std::function<void(TFullGamenForm&)>>> ways = {
        {"Esc", [](TFullGamenForm& f) { FullKey(f, Qt::Key_Escape); }},
        {"F11", [](TFullGamenForm& f) { FullKey(f, Qt::Key_F11); }},
        {"Enter", [](TFullGamenForm& f) { FullKey(f, Qt::Key_Return); }},
        {"Space", [](TFullGamenForm& f) { FullKey(f, Qt::Key_Space); }},
        {"right button", [](TFullGamenForm& f) { Mouse(f, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton); }},
        {"middle button", [](TFullGamenForm& f) { Mouse(f, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        Show(2);
        bool closedAtOnce = false;
        InFullScreen([&](TFullGamenForm& full) {
            close(full);
            closedAtOnce = !form->State.FullScreenActive;
        });
        EXPECT_TRUE(closedAtOnce);
        EXPECT_EQ(form->State.ViewWidth, 800);
        EXPECT_EQ(form->State.ViewHeight, 600);
        EXPECT_EQ(PhotoOfCentre(), 2);  // drawn again for the main view
        EXPECT_TRUE(form->State.FolderWatchActive);
    }
}

TEST_F(FullScreenTest, ADoubleClickClosesTheViewInAPanoramaModeAndZoomsInOtherwise)
{
    Show(1);
    form->MenuItem("PanoramicMenu")->trigger();
    bool closed = false;
    InFullScreen([&](TFullGamenForm& full) {
        Mouse(full, QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        closed = !form->State.FullScreenActive;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(form->State.PanoramaMode, 1);  // the panorama stays; only the view closed
    form->MenuItem("NoPanoramicMenu")->trigger();
    InFullScreen([&](TFullGamenForm& full) {
        Mouse(full, QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(form->State.FullScreenActive);
        EXPECT_TRUE(form->State.ZoomActive);
    });
}

TEST_F(FullScreenTest, TheWheelStepsThroughTheListWhateverWayTheStripRuns)
{
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        form->State.StripDirection = direction;
        Show(3);
        InFullScreen([&](TFullGamenForm& full) {
            Wheel(full, -120);  // towards the user
            EXPECT_EQ(form->State.CurrentPhoto, 4);
            EXPECT_EQ(CentrePhoto(full), 4);
            Wheel(full, 120);
            Wheel(full, 120);
            EXPECT_EQ(form->State.CurrentPhoto, 2);
            EXPECT_EQ(CentrePhoto(full), 2);
            EXPECT_TRUE(form->State.FullScreenActive);
        });
    }
}

TEST_F(FullScreenTest, ThePointerHidesAtTheBottomRightPixelAndShowsTheZoomCursorElsewhere)
{
    Show(3);
    InFullScreen([&](TFullGamenForm& full) {
        TPhotoView& view = full.View();
        const QPoint corner(full.width() - 1, full.height() - 1), inside(200, 200);
        EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);  // parked when the view opened
        Mouse(full, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
        Mouse(full, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
        FullKey(full, Qt::Key_B);
        Mouse(full, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
        Mouse(full, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    });
}

TEST_F(FullScreenTest, DraggingAZoomedPhotoPansItByThePointerMovement)
{
    // A photo whose red rises from left to right, larger than the screen once zoomed.
    TempFolder wide;
    Dib d(1600, 1200);
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) {
            uint8_t* p = d.Row(y) + 3 * x;
            p[0] = 60, p[1] = 60, p[2] = uint8_t(x * 255 / 1599);
        }
    ASSERT_TRUE(JpegCodec::EncodeToFile(wide.file("wide.jpg"), d, 95));
    Open(wide.path());
    Show(1);
    InFullScreen([&](TFullGamenForm& full) {
        for (int i = 0; i < 6 && full.View().Zoom().ZoomWidth <= full.width() * 2; ++i) FullKey(full, Qt::Key_B);
        const ZoomView& zoom = full.View().Zoom();
        ASSERT_GT(zoom.ZoomWidth, full.width() + 200);
        const Dib& picture = full.View().Picture();
        const QPoint centre(full.width() / 2, full.height() / 2);
        // The zoom reached depends on the screen's width: the photo point 100 dots
        // right of the centre is the one the drag brings there.
        const int scrollBefore = zoom.ZoomScrollX, redBefore = RedAt(picture, centre.x(), centre.y());
        const int redRight = RedAt(picture, centre.x() + 100, centre.y());
        ASSERT_GT(redRight, redBefore + 2);
        Mouse(full, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            Mouse(full, QEvent::MouseMove, centre - QPoint(25 * step, 0), Qt::NoButton, Qt::LeftButton);
        Mouse(full, QEvent::MouseButtonRelease, centre - QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
        // Dragged to the left: more of the right part shows, redder at the centre.
        EXPECT_EQ(zoom.ZoomScrollX, scrollBefore + 100);
        EXPECT_NEAR(RedAt(picture, centre.x(), centre.y()), redRight, 2);
        EXPECT_TRUE(form->State.ZoomActive);
        EXPECT_TRUE(form->State.FullScreenActive);
    });
}

TEST_F(FullScreenTest, F9StartsASlideshowInsideTheViewWhichStaysOpenAfterIt)
{
    form->State.SlideEffect = 2;
    Show(1);
    bool fullStartEnabled = true;
    InFullScreen([&](TFullGamenForm& full) {
        WithDialog([&](TSlideForm& d) {
            fullStartEnabled = Control<QPushButton>(d, "FullStartBtn")->isEnabled();
            Control<QPushButton>(d, "StartBtn")->click();
        });
        auto pump = PumpNextKey();
        FullKey(full, Qt::Key_F9);  // returns when the run has ended
        pump.reset();
        EXPECT_TRUE(form->State.FullScreenActive);
        EXPECT_EQ(form->State.DisplayedPhoto, "p06.jpg");
        EXPECT_EQ(CentrePhoto(full), PhotoCount);
        // The end of the list rewound the position for the next run.
        EXPECT_EQ(form->State.CurrentPhoto, 1);
        EXPECT_EQ(form->State.ViewWidth, Screen().width());
        EXPECT_TRUE(form->State.CommandsEnabled);
        // A run that ended by itself brings the pointer back to the centre, or
        // where it cannot be moved (Wayland) only shows it again.
        if (PointerMovable()) EXPECT_EQ(QCursor::pos(), Screen().topLeft() + QPoint(Screen().width() / 2, Screen().height() / 2));
        else EXPECT_NE(full.View().cursor().shape(), Qt::BlankCursor);
        // The view takes its keys again: Z shows the current entry first.
        FullKey(full, Qt::Key_Z);
        EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");
        EXPECT_EQ(CentrePhoto(full), 1);
    });
    EXPECT_FALSE(fullStartEnabled);
    EXPECT_EQ(form->State.ViewWidth, 800);
    EXPECT_EQ(PhotoOfCentre(), 1);
}
