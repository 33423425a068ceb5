/*
 * Checks the zoom commands and the zoom render against a shared fixture. Show renders a synthetic
 * photo fitted to the view, which sets the starting percent and margins. Tests then set
 * ZoomPercent and ZoomScale by hand before calling Zoom. Commands return Effects whose Done and
 * Render fields the tests read, and refusals are checked through the dialogs the commands show.
 * Dragging needs BeginZoomDrag before MoveZoomDrag and EndZoomDrag, all sharing one ZoomView and
 * target.
 */
#include "app/CommandMap.h"
// Zoom mode and rotation: steps, limits, labels, focus, dragging.
#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/PixelHelpers.h"
#include "display/Render.h"
#include "display/Zoom.h"
#include "display/ZoomCommands.h"
#include "display/ZoomSteps.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

namespace {

// Holds the state every test shares; tests that only check command refusals use it without calling
// Show.
class ZoomFixture : public ::testing::Test {
protected:
    // Zeroes sharpness and effect so the fitted render shows plain pixels, then sizes the target
    // to the view before RenderView fills it.
    void Show(int width, int height, int viewWidth = 800, int viewHeight = 600)
    {
        state.SourceImage = SyntheticPhoto(width, height, 7);
        state.ViewWidth = viewWidth;
        state.ViewHeight = viewHeight;
        state.DisplayedPhoto = "photo.jpg";
        state.GlobalSharpness = 0;
        state.GlobalEffect = 0;
        target.SetSize(viewWidth, viewHeight);
        RenderView(state, display, target);
    }
    // Renders into the same target Show used, with whatever ZoomPercent and ZoomScale the test has
    // set.
    ZoomRenderResult Zoom() { return RenderZoomView(state, display, zoom, target); }
    // Integer halves of the view size, so a 100 x 80 view gives the pixel at (50, 40).
    Rgb Centre() const { return PixelAt(target, state.ViewWidth / 2, state.ViewHeight / 2); }

    ScriptedDialogs dialogs;
    ViewerState state;
    DisplayState display;
    ZoomView zoom;
    Dib target;
};

}  // namespace

TEST(ZoomSteps, PresetLadderAndFineSteps)
{
    // An empty optional means no step exists that way, as below 13 or above 1600.
    struct Case { int from; std::optional<int> up, down, fineUp, fineDown; };
    // Fine steps move by 1 except near the top, where 400 fine up jumps to 800, 800 fine down
    // drops to 400 and 1600 has no step up; an off-ladder value such as 1 steps up to 17.
    const Case cases[] = {
        {13, 17, std::nullopt, 14, 12}, {17, 20, 13, 18, 16},   {27, 33, 20, 28, 26},
        {50, 67, 33, 51, 49},           {57, 67, 50, 58, 56},   {80, 100, 67, 81, 79},
        {100, 200, 67, 101, 99},        {150, 200, 100, 151, 149}, {400, 800, 200, 800, 399},
        {800, 1600, 400, 1600, 400},    {1600, std::nullopt, 800, std::nullopt, 800},
        {1, 17, std::nullopt, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomUpPercent(c.from), c.up) << c.from;
        EXPECT_EQ(ZoomDownPercent(c.from), c.down) << c.from;
        EXPECT_EQ(FineZoomUpPercent(c.from), c.fineUp) << c.from;
        EXPECT_EQ(FineZoomDownPercent(c.from), c.fineDown) << c.from;
    }
    // 57 must give exactly 1.75, not 100 / 57; 0.0625 is exact in binary, while 100 / 150 needs a
    // tolerant compare.
    EXPECT_EQ(ScaleForPercent(57), 1.75);
    EXPECT_EQ(ScaleForPercent(1600), 0.0625);
    EXPECT_DOUBLE_EQ(ScaleForPercent(150), 100.0 / 150);
}

TEST_F(ZoomFixture, StepsStopAtTheEndsAndShiftJumps)
{
    Show(64, 48);
    // Percent and scale are set as a matching pair, 100 / 1600 = 0.0625.
    state.ZoomPercent = 1600;
    state.ZoomScale = 0.0625;
    // The ends refuse without a dialog and leave the percent unchanged.
    EXPECT_FALSE(ZoomStepCommand(state, true, false, CommandOrigin::Key).Done);
    EXPECT_EQ(state.ZoomPercent, 1600);
    state.ZoomPercent = 13;
    state.ZoomScale = 8;
    EXPECT_FALSE(ZoomStepCommand(state, false, false, CommandOrigin::Key).Done);
    EXPECT_EQ(state.ZoomPercent, 13);
    state.ZoomPercent = 400;
    const Effects shifted = ZoomStepCommand(state, true, true, CommandOrigin::Button);
    EXPECT_TRUE(shifted.Done);
    EXPECT_EQ(shifted.Render, Rerender::ZoomView);
    EXPECT_EQ(state.ZoomPercent, 800);
    // 100 / 800 = 0.125.
    EXPECT_EQ(state.ZoomScale, 0.125);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Only the image size is set; the limit is checked on width times height after the step.
TEST_F(ZoomFixture, PixelLimitRefusesLargeEnlargements)
{
    state.DisplayedPhoto = "big.jpg";
    state.ImageWidth = 5000;
    state.ImageHeight = 4000;
    state.ZoomPercent = 100;
    state.ZoomScale = 1;
    // 100 steps up to 200, giving 10000 x 8000 = 80,000,000 pixels, which is refused.
    EXPECT_FALSE(ZoomStepCommand(state, true, false, CommandOrigin::Menu).Done);
    EXPECT_EQ(state.ZoomPercent, 100);
    EXPECT_TRUE(dialogs.shown.isEmpty());  // the step is silently ignored

    EXPECT_FALSE(ApplyDirectMagnification(state, "200").Done);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{"元の画像の原寸大サイズが大きすぎるため", "拡大できませんでした。"}));
    // Zero, 401, text and empty input all get the range message, so a direct value must be a
    // number from 1 to 400.
    for (const QString text : {"0", "401", "abc", ""}) {
        EXPECT_FALSE(ApplyDirectMagnification(state, text).Done) << text.toStdString();
        EXPECT_EQ(dialogs.shown.back()[0], "入力された数値は、範囲を超えています。");
    }
    // Spaces around the number are accepted.
    EXPECT_TRUE(ApplyDirectMagnification(state, " 150 ").Done);  // 7500 x 6000 = 45,000,000
    EXPECT_EQ(state.ZoomPercent, 150);
    EXPECT_DOUBLE_EQ(state.ZoomScale, 100.0 / 150);
}

// With no photo, each command is refused and the message depends on the command and on its origin:
// key, button or menu.
TEST_F(ZoomFixture, NoPhotoAndPanoramaExplainThemselves)
{
    EXPECT_FALSE(ZoomStepCommand(state, false, false, CommandOrigin::Key).Done);
    EXPECT_EQ(dialogs.shown.back(), NoPhotoKeyLines(Qt::Key_V));
    EXPECT_FALSE(ZoomStepCommand(state, true, false, CommandOrigin::Button).Done);
    EXPECT_EQ(dialogs.shown.back()[0], "このボタンは、現在表示されている写真の");
    EXPECT_FALSE(RotateCommand(state, false, CommandOrigin::Menu, {}).Done);
    EXPECT_EQ(dialogs.shown.back()[0], "このメニューは、現在表示されている写真を");
    EXPECT_FALSE(EndZoomCommand(state, CommandOrigin::Menu).Done);
    EXPECT_EQ(dialogs.shown.back()[0], "このメニューは、ズームモードまたは、パノラマモードを");
    state.DisplayedPhoto = "a.jpg";
    state.PanoramaMode = 2;
    EXPECT_FALSE(RotateCommand(state, true, CommandOrigin::Key, {}).Done);
    EXPECT_EQ(dialogs.shown.back(), PanoramaEditLines());
    EXPECT_EQ(state.PhotoRotation, 0);
    const int shown = dialogs.shown.size();
    // Once commands are disabled, the refusal adds no dialog at all.
    state.CommandsEnabled = false;
    EXPECT_FALSE(ZoomStepCommand(state, true, false, CommandOrigin::Key).Done);
    EXPECT_EQ(dialogs.shown.size(), shown);
}

TEST_F(ZoomFixture, MagnificationLabelAtTheEnds)
{
    Show(64, 48);
    state.ZoomPercent = 13;
    state.ZoomScale = 8;
    ZoomRenderResult result = Zoom();
    // The percent is padded to four characters, so 13 gets a leading space.
    EXPECT_EQ(*result.Labels.RitsuLbl, " 13%");
    EXPECT_EQ(*result.Labels.JoutaiLbl, "【ズームモード】");
    EXPECT_TRUE(result.AllZoomButtons);
    EXPECT_TRUE(state.ZoomActive);
    state.ZoomPercent = 1600;
    state.ZoomScale = 0.0625;
    result = Zoom();
    EXPECT_EQ(*result.Labels.RitsuLbl, "1600%");
    // 64 / 0.0625 = 1024 wide, shown at a quarter size, so the adjusted image is 1024 / 4 = 256
    // wide.
    EXPECT_EQ(zoom.ZoomWidth, 1024);
    EXPECT_EQ(zoom.Reduction, 4);
    EXPECT_EQ(state.AdjustImage.Width(), 256);
}

TEST_F(ZoomFixture, SmallZoomIsCentredOnBlack)
{
    // The 64 x 48 photo is centred in 200 x 100 at offsets (200 - 64) / 2 = 68 and (100 - 48) / 2
    // = 26; the pixels just outside it are black.
    Show(64, 48, 200, 100);
    state.ZoomPercent = 100;
    state.ZoomScale = 1;
    Zoom();
    EXPECT_EQ(PixelAt(target, 67, 25), Grey(0));
    EXPECT_EQ(PixelAt(target, 68, 26), PixelAt(state.SourceImage, 0, 0));
    EXPECT_EQ(PixelAt(target, 68 + 63, 26 + 47), PixelAt(state.SourceImage, 63, 47));
    EXPECT_EQ(PixelAt(target, 68 + 64, 26), Grey(0));
    EXPECT_EQ(state.ZoomFocusX, 32);  // narrower than the view: the photo's middle
}

TEST_F(ZoomFixture, DoubleClickZoomsInOnTheClickedPoint)
{
    // 1600 x 1000 shrinks by 2 to 800 x 500, leaving a top margin of (600 - 500) / 2 = 50.
    Show(1600, 1000);  // fitted at f = 2, 50 %, margins 0 and 50
    ASSERT_EQ(state.ZoomPercent, 50);
    ASSERT_EQ(display.FitTop, 50);
    // The click at (100, 30) inside the picture maps to photo point (200, 60), and 50 steps up to
    // 67.
    const Effects result = DoubleClickZoom(state, display, zoom, 100, 50 + 30);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(state.ZoomFocusX, 200);
    EXPECT_EQ(state.ZoomFocusY, 60);
    EXPECT_EQ(state.ZoomPercent, 67);
    // The clicked point ends up at the view centre.
    Show(1600, 1000);
    DoubleClickZoom(state, display, zoom, 400, 50 + 250);
    ASSERT_EQ(state.ZoomFocusX, 800);
    Zoom();
    // At 67 the scale is 1.5: round(800 / 1.5) = 533 and 533 - 400 = 133; round(333.3) = 333 and
    // 333 - 300 = 33.
    EXPECT_EQ(zoom.ZoomScrollX, RoundHalfUp(800 / 1.5) - 400);
    EXPECT_EQ(zoom.ZoomScrollY, RoundHalfUp(500 / 1.5) - 300);
    // Mapping back gives round(533 * 1.5) = round(799.5) = 800, so halves must round up.
    EXPECT_EQ(state.ZoomFocusX, RoundHalfUp((400 + zoom.ZoomScrollX) * 1.5));
}

TEST_F(ZoomFixture, RotationInZoomKeepsTheCentreDetail)
{
    Show(300, 200, 100, 80);
    state.ZoomPercent = 100;
    state.ZoomScale = 1;
    state.ZoomFocusX = 120;
    state.ZoomFocusY = 70;
    Zoom();
    const Rgb before = Centre();
    ASSERT_EQ(before, PixelAt(state.SourceImage, 120, 70));
    // Net three right turns; both this test and the cache test expect 255 after what amounts to
    // one left turn.
    for (bool right : {true, true, false, true, true}) {
        const Effects result = RotateCommand(state, right, CommandOrigin::Key, {});
        ASSERT_TRUE(result.Done);
        ASSERT_EQ(result.Render, Rerender::ZoomView);
        Zoom();
        EXPECT_EQ(Centre(), before) << "rotation " << int(state.PhotoRotation);
    }
    EXPECT_EQ(state.PhotoRotation, 255);
}

TEST_F(ZoomFixture, RotationRemembersInTheCacheOnlyForPhotoFolders)
{
    Show(30, 20);
    state.DisplayedFolder = state.CurrentFolder = "/photos";
    state.DisplayedIndex = 3;
    QList<int> remembered;
    // -1: back as the camera held it, the rotation file goes.
    auto remember = [&](int folderNo, const QString&, const QString& name, std::optional<uint8_t> rotation) {
        EXPECT_EQ(name, "photo.jpg");
        remembered << folderNo << (rotation ? int(*rotation) : -1);
    };
    state.DisplayedFolderNo = 0;
    // Folder 0 never reaches the callback; only the thumbnail rotation and a strip redraw change.
    Effects result = RotateCommand(state, true, CommandOrigin::Button, remember);
    EXPECT_TRUE(remembered.isEmpty());
    EXPECT_EQ(result.RedrawStrip, state.StripDirection);
    EXPECT_EQ(state.PhotoList[3].ThumbRotation, 1);
    // Not zoomed, so the plain view is rendered again.
    EXPECT_EQ(result.Render, Rerender::View);
    EXPECT_FALSE(state.PhotoEdited);
    state.DisplayedFolderNo = 2;
    state.DisplayedPhoto = "photo.jpg";
    RotateCommand(state, false, CommandOrigin::Button, remember);
    EXPECT_EQ(remembered, (QList<int>{2, -1}));
    // For this file name, rotating marks the photo as edited; no callback is passed.
    state.DisplayedPhoto = "photo_jpg-001.kvo";
    RotateCommand(state, false, CommandOrigin::Button, {});
    EXPECT_TRUE(state.PhotoEdited);
    EXPECT_EQ(state.PhotoRotation, 255);
}

TEST_F(ZoomFixture, DraggingScrollsAndFinishesOnce)
{
    Show(400, 300, 100, 80);
    state.HistogramAuto = 1;
    state.GlobalSharpness = 12;
    state.ZoomPercent = 100;
    state.ZoomScale = 1;
    state.ZoomFocusX = 200;
    state.ZoomFocusY = 150;
    Zoom();
    // The 400 x 300 photo is focused at (200, 150) in a 100 x 80 view: 200 - 50 = 150.
    ASSERT_EQ(zoom.ZoomScrollX, 150);
    // A plain click does not sharpen the sharpened picture again.
    const Dib shown = target;
    BeginZoomDrag(zoom, 500, 500);
    ZoomWindowResult finished;
    // A press without a move ends with false and leaves the target unchanged.
    EXPECT_FALSE(EndZoomDrag(state, display, zoom, target, finished));
    EXPECT_EQ(target, shown);

    BeginZoomDrag(zoom, 500, 500);
    // Moving by (-10, +20) scrolls the opposite way: 150 + 10 = 160 and 110 - 20 = 90, with focus
    // 160 + 50 = 210.
    EXPECT_TRUE(MoveZoomDrag(state, display, zoom, target, 490, 520));
    EXPECT_EQ(zoom.ZoomScrollX, 160);
    EXPECT_EQ(zoom.ZoomScrollY, 110 - 20);
    EXPECT_EQ(state.ZoomFocusX, 210);
    EXPECT_TRUE(MoveZoomDrag(state, display, zoom, target, -1000, 520));
    // The scroll stops at 400 - 100 = 300.
    EXPECT_EQ(zoom.ZoomScrollX, 300);  // clamped at the right edge
    // While dragging, the sharpness of 12 is not applied, so raw source pixels show.
    EXPECT_EQ(PixelAt(target, 99, 0), PixelAt(state.SourceImage, 399, 90));  // unsharpened copy
    display.HistogramShown = false;
    // With HistogramAuto on, finishing the drag shows the histogram again.
    EXPECT_TRUE(EndZoomDrag(state, display, zoom, target, finished));
    EXPECT_TRUE(finished.HistogramChanged);
    EXPECT_TRUE(display.HistogramShown);
    EXPECT_FALSE(zoom.ZoomDragging);
}

TEST_F(ZoomFixture, EndingZoomRendersTheFittedView)
{
    Show(64, 48);
    // Only the fitted view was rendered, so there is no zoom to end.
    EXPECT_FALSE(EndZoomCommand(state, CommandOrigin::Menu).Done);  // nothing to end
    state.ZoomPercent = 200;
    state.ZoomScale = 0.5;
    Zoom();
    const Effects result = EndZoomCommand(state, CommandOrigin::Key);
    EXPECT_EQ(result.Render, Rerender::View);
    EXPECT_TRUE(result.FocusDummy);
    state.PanoramaMode = 2;
    // In panorama mode, ending asks to leave panorama and clears the mode.
    EXPECT_TRUE(EndZoomCommand(state, CommandOrigin::Button).LeavePanorama);
    EXPECT_EQ(state.PanoramaMode, 0);
}

TEST_F(ZoomFixture, HundredPercentColoursEveryShownPixelOnce)
{
    Show(300, 200, 100, 80);
    SetPixel(state.SourceImage, 150, 100, {});  // pure black stays black
    state.PhotoBrightness = 30;
    state.GlobalEffect = 1;  // chrome: -12 and +24 on top
    state.ZoomPercent = 100;
    state.ZoomScale = 1;
    state.ZoomFocusX = 150;
    state.ZoomFocusY = 100;
    Zoom();
    // At 100% and unrotated, the source is drawn directly and coloured as it is shown.
    EXPECT_TRUE(zoom.CanvasIsSource);
    const ColourParams params = MakeColourParams(30, 256, 1);
    // Walks all 100 x 80 view pixels, colouring each source pixel once and leaving pure black
    // untouched.
    auto expectShown = [&] {
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                Rgb p = PixelAt(state.SourceImage, zoom.ZoomScrollX + x, zoom.ZoomScrollY + y);
                if (!(p == Rgb{})) AdjustColour(p.r, p.g, p.b, params);
                ASSERT_EQ(PixelAt(target, x, y), p) << x << "," << y;
            }
    };
    expectShown();
    BeginZoomDrag(zoom, 0, 0);
    MoveZoomDrag(state, display, zoom, target, 13, -7);
    expectShown();
    // Turned, the canvas is built coloured: the same colours at the same detail.
    state.ZoomFocusX = 150;
    state.ZoomFocusY = 100;
    RotateCommand(state, true, CommandOrigin::Key, {});
    Zoom();
    EXPECT_FALSE(zoom.CanvasIsSource);
    EXPECT_EQ(Centre(), Grey(0));
    Rgb p = PixelAt(state.SourceImage, 150, 99);
    AdjustColour(p.r, p.g, p.b, params);
    EXPECT_EQ(PixelAt(target, 50, 40), Grey(0));
    EXPECT_EQ(PixelAt(target, 51, 40), p);  // rotated right: photo (x, y-1) sits right of the centre
}
