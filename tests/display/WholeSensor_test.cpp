// A camera RAW shown by its stand-in takes its whole sensor when zoomed to
// 100 % and beyond: developed on a worker at the whole-sensor level, put in
// place only while that photo is on view and still wants it, the zoom kept
// on the same spot of the photo.
#include "app/ViewerState.h"
#include "decode/DecodeDetail.h"
#include "decode/DecodeStop.h"
#include "decode/Decoders.h"
#include "display/WholeSensor.h"
#include "support/Fixtures.h"
#include "support/WindowProbe.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

// A RAW on view at 100 %, its 40 x 30 stand-in looked at around (10, 20).
ViewerState RawOnView()
{
    ViewerState s;
    s.DisplayedFolder = "/photos";
    s.DisplayedPhoto = "IMG_0001.CR2";
    s.SourceImage.SetSize(40, 30);
    s.ImageWidth = 40, s.ImageHeight = 30;
    s.ZoomActive = true;
    s.ZoomPercent = 100;
    s.ZoomFocusX = 10, s.ZoomFocusY = 20;
    return s;
}

Dib Developed(int width, int height)
{
    Dib d(width, height);
    d.Fill(1, 2, 3);
    return d;
}

}  // namespace

TEST(WholeSensor, TakenOnlyForTheRawOnViewZoomedToAHundredPercentOrMore)
{
    const QString cr2 = "/photos/IMG_0001.CR2";
    const struct {
        const char* what;
        std::function<void(ViewerState&)> change;
        QString developedFor;
        bool taken;
    } cases[] = {
        {"RAW at 100 %", [](ViewerState&) {}, cr2, true},
        {"RAW at 400 %", [](ViewerState& s) { s.ZoomPercent = 400; }, cr2, true},
        {"DNG in capitals", [](ViewerState& s) { s.DisplayedPhoto = "a.DNG"; }, "/photos/a.DNG", true},
        {"at 50 %", [](ViewerState& s) { s.ZoomPercent = 50; }, cr2, false},
        {"fitted, not zoomed", [](ViewerState& s) { s.ZoomActive = false; }, cr2, false},
        {"a JPEG", [](ViewerState& s) { s.DisplayedPhoto = "IMG_0001.JPG"; }, "/photos/IMG_0001.JPG", false},
        {"another photo on view by now", [](ViewerState& s) { s.DisplayedPhoto = "IMG_0002.CR2"; }, cr2, false},
        {"in a panorama", [](ViewerState& s) { s.PanoramaMode = 1; }, cr2, false},
        {"already the whole sensor", [](ViewerState& s) { s.SourceIsWholeSensor = true; }, cr2, false},
        {"too many pixels at this percent", [](ViewerState& s) { s.ZoomPixelLimit = 80 * 60 - 1; }, cr2, false},
    };
    for (const auto& c : cases) {
        ViewerState s = RawOnView();
        c.change(s);
        Dib developed = Developed(80, 60);
        const Dib before = s.SourceImage;
        EXPECT_EQ(WholeSensor::Take(s, c.developedFor, developed), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(s.SourceImage.Width(), 80) << c.what;
            EXPECT_TRUE(s.SourceIsWholeSensor) << c.what;
            EXPECT_TRUE(developed == before) << c.what << ": the stand-in comes back to be freed";
        } else {
            EXPECT_TRUE(s.SourceImage == before) << c.what;
        }
    }
}

// The zoom goes on looking at the same spot, counted in the larger
// picture's pixels, turned or not; its percent stays.
TEST(WholeSensor, TheZoomKeepsItsSpotAndPercent)
{
    ViewerState s = RawOnView();
    Dib developed = Developed(80, 90);  // three times as tall, twice as wide
    ASSERT_TRUE(WholeSensor::Take(s, "/photos/IMG_0001.CR2", developed));
    EXPECT_EQ(s.ZoomFocusX, 20);
    EXPECT_EQ(s.ZoomFocusY, 60);
    EXPECT_EQ(s.ImageWidth, 80);
    EXPECT_EQ(s.ImageHeight, 90);
    EXPECT_EQ(s.ZoomPercent, 100);

    // A quarter turn shows the picture's height across.
    ViewerState turned = RawOnView();
    turned.PhotoRotation = 1;
    turned.ImageWidth = 30, turned.ImageHeight = 40;
    Dib sideways = Developed(80, 90);
    ASSERT_TRUE(WholeSensor::Take(turned, "/photos/IMG_0001.CR2", sideways));
    EXPECT_EQ(turned.ImageWidth, 90);
    EXPECT_EQ(turned.ImageHeight, 80);
    EXPECT_EQ(turned.ZoomFocusX, 30);
    EXPECT_EQ(turned.ZoomFocusY, 40);
}

// The loader develops at the whole-sensor level on its worker and hands
// the picture over on its own thread; the same photo asked again is not
// developed twice, and another photo gives up the one in flight.
TEST(WholeSensorLoader, DevelopsAtTheWholeSensorLevelAndOnlyTheNewestArrives)
{
    TempFolder folder;
    std::atomic<int> wholeSensorDecodes = 0, givenUp = 0;
    SetPluginLoader([&](const QString& path, Dib& out) {
        if (DecodeDetail::Current() == DecodeDetail::Level::WholeSensor) ++wholeSensorDecodes;
        if (path.endsWith("slow.nef")) {
            while (!DecodeStop::Requested()) QThread::msleep(5);
            ++givenUp;
            return false;
        }
        out = Developed(8, 6);
        return true;
    });
    WholeSensorLoader loader;
    QStringList arrived;
    Qt::HANDLE arrivedOn = nullptr;
    auto note = [&](const QString& path, Dib& developed) {
        arrived << QFileInfo(path).fileName() + " " + QString::number(developed.Width());
        arrivedOn = QThread::currentThreadId();
    };
    loader.Start(folder.write("slow.nef", "x"), note);
    loader.Start(folder.file("slow.nef"), note);  // already in flight
    loader.Start(folder.write("b.nef", "x"), note);
    ASSERT_TRUE(WaitUntil([&] { return !loader.Pending() && givenUp == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(arrived, QStringList{"b.nef 8"});
    EXPECT_EQ(arrivedOn, QThread::currentThreadId());
    EXPECT_EQ(wholeSensorDecodes, 2);
    SetPluginLoader({});
}

// A RAW whose develop fails is not developed again at every render of the
// zoom; an open (Cancel) lets it be tried anew.
TEST(WholeSensorLoader, ARawThatFailedIsTriedAgainOnlyAfterAnOpen)
{
    TempFolder folder;
    std::atomic<int> decodes = 0;
    SetPluginLoader([&](const QString&, Dib&) {
        ++decodes;
        return false;
    });
    WholeSensorLoader loader;
    int arrived = 0;
    auto note = [&](const QString&, Dib& developed) {
        EXPECT_TRUE(developed.IsEmpty());
        ++arrived;
    };
    const QString path = folder.write("broken.nef", "x");
    loader.Start(path, note);
    ASSERT_TRUE(WaitUntil([&] { return arrived == 1; }));
    for (int render = 0; render < 3; ++render) loader.Start(path, note);
    EXPECT_FALSE(loader.Pending());
    loader.Cancel();
    loader.Start(path, note);
    ASSERT_TRUE(WaitUntil([&] { return arrived == 2; }));
    EXPECT_EQ(decodes, 2);
    SetPluginLoader({});
}
