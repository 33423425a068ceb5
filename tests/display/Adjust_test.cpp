/*
 * Tests the colour and sharpening arithmetic and the commands that change global and per-photo
 * sharpness, effect and edits. Colour results come from MakeColourParams fed to AdjustColour and
 * are checked against worked numbers. AdjustPixels must match AdjustColour pixel for pixel over
 * random rows, and ApplySharpness is run on small strips of greys. The command tests share a
 * ViewerState fixture and ScriptedDialogs, which hands out the next scripted answer per dialog and
 * records the text shown. They check the state left behind and the returned Effects flags.
 */
#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "display/AdjustCommands.h"
#include "display/PixelHelpers.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Contrast 256 leaves a value as it is (100 stays 100 below), so cases passing 256 test brightness
// or effect alone.
Rgb adjusted(Rgb c, int brightness, int contrast, int effect)
{
    AdjustColour(c.r, c.g, c.b, MakeColourParams(brightness, contrast, effect));
    return c;
}

TEST(AdjustColour, ContrastScalesAroundMidGrey)
{
    // 512: 100 / 0.5 = 200, offset -128 + 0.5 truncated toward zero = -127.
    EXPECT_EQ(adjusted(Grey(100), 0, 512, EffectNormal), Grey(73));
    // 128 halves the distance: 100 gives 50, plus 64, so 114.
    EXPECT_EQ(adjusted(Grey(100), 0, 128, EffectNormal), Grey(114));
    EXPECT_EQ(adjusted(Grey(100), 0, 256, EffectNormal), Grey(100));
}

TEST(AdjustColour, OverflowKeepsChannelDifferences)
{
    // Over 255, a channel's excess is taken from the others: 250,100,100 plus 20 is 270,120,120,
    // and red's 15 over brings green and blue to 105. With two channels over, the larger excess
    // counts: 300,280,150 loses 45 from green and blue.
    struct Case { Rgb in; int brightness; Rgb out; };
    const Case cases[] = {
        {{250, 100, 100}, 20, {255, 105, 105}},
        {{200, 180, 50}, 100, {255, 235, 105}},   // red's excess taken from green and blue
        {{250, 250, 10}, 20, {255, 255, 15}},     // green capped while red spills
        {{100, 250, 240}, 20, {105, 255, 245}},   // green spills into red and blue
        {{100, 200, 250}, 20, {105, 205, 255}},   // blue spills into red and green
        {{30, 100, 200}, -50, {0, 50, 150}},      // negatives clamp to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjusted(c.in, c.brightness, 256, EffectNormal), c.out) << c.in;
}

TEST(AdjustColour, ChromeUsesStrongerContrastAndDarkerBrightness)
{
    // Chrome raises contrast 256 to 280, and 1010 gives 1024, not 1034.
    const ColourParams chrome = MakeColourParams(0, 256, EffectChrome);
    EXPECT_EQ(chrome.Brightness, -12);
    EXPECT_EQ(chrome.Offset, -11);
    EXPECT_DOUBLE_EQ(chrome.Divisor, 256.0 / 280);
    EXPECT_DOUBLE_EQ(MakeColourParams(0, 1010, EffectChrome).Divisor, 256.0 / 1024);
    // 128 * 280 / 256 = 140 (rounded), -11, -12.
    EXPECT_EQ(adjusted(Grey(128), 0, 256, EffectChrome), Grey(117));
}

TEST(AdjustColour, SepiaAndBlackAndWhite)
{
    // Mono is the plain average here: (200+100+30)/3 = 110. After the overflow step, 255,105,105
    // averages 155.
    EXPECT_EQ(adjusted(Grey(128), 0, 256, EffectSepia), (Rgb{128, 96, 64}));
    EXPECT_EQ(adjusted({200, 100, 30}, 0, 256, EffectMono), Grey(110));
    // Effects come after the overflow step.
    EXPECT_EQ(adjusted({250, 100, 100}, 20, 256, EffectMono), Grey(155));
}

TEST(AdjustPixels, MatchesAdjustColourAndLeavesBlack)
{
    // Fixed seed, so the random rows repeat from run to run.
    std::mt19937 random(7);
    for (const auto& [b, c, e] : {std::tuple{40, 300, 0}, {-90, 700, 2}, {0, 256, 1}, {15, 90, 3}}) {
        const ColourParams params = MakeColourParams(b, c, e);
        const ChannelTable table(params);
        std::vector<uint8_t> row(3 * 500);
        for (auto& v : row) v = uint8_t(random());
        // The first pixel is black, and the expected row leaves it untouched since its loop starts
        // at the second pixel.
        row[0] = row[1] = row[2] = 0;
        std::vector<uint8_t> expected = row;
        for (size_t i = 3; i < row.size(); i += 3) {
            // Rows are stored B,G,R, so red is the third byte.
            int r = row[i + 2], g = row[i + 1], bl = row[i];
            AdjustColour(r, g, bl, params);
            expected[i] = uint8_t(bl), expected[i + 1] = uint8_t(g), expected[i + 2] = uint8_t(r);
        }
        AdjustPixels(row.data(), 500, table);
        EXPECT_EQ(row, expected) << b << " " << c << " " << e;
    }
}

Dib strip(std::initializer_list<Rgb> pixels)
{
    // A one-row Dib of the given colours, left to right.
    Dib dib(int(pixels.size()), 1);
    int x = 0;
    for (Rgb c : pixels) SetPixel(dib, x++, 0, c);
    return dib;
}

TEST(ApplySharpness, DarkensTheDarkerSideByLevel)
{
    struct Case { int level; int expected; };
    // Grey 100 beside grey 140 becomes the listed grey at each level, while 140 stays.
    for (const Case& c : {Case{4, 16}, {6, 36}, {8, 56}, {10, 69}, {12, 83}, {16, 90}}) {
        Dib dib = strip({Grey(100), Grey(140)});
        ApplySharpness(dib, 0, 0, 2, 1, c.level);
        EXPECT_EQ(PixelAt(dib, 0, 0), Grey(c.expected)) << c.level;
        EXPECT_EQ(PixelAt(dib, 1, 0), Grey(140)) << c.level;
    }
}

TEST(ApplySharpness, LiftsNegativeChannelsTogetherAndKeepsBlack)
{
    // D = 190, d = 194: (-184, -144, -94) lifted by 184.
    Dib dib = strip({{10, 50, 100}, {200, 50, 100}, Grey(0), Grey(90)});
    ApplySharpness(dib, 0, 0, 4, 1, 8);
    EXPECT_EQ(PixelAt(dib, 0, 0), (Rgb{0, 40, 90}));
    // Black stays black even beside grey 90.
    EXPECT_EQ(PixelAt(dib, 2, 0), Grey(0));
}

TEST(ApplySharpness, ReadsNeighboursFromTheUnsharpenedPicture)
{
    // 150, 120, 110: the middle darkens to 86; the last still sees the
    // original 120 as brighter (D = 10) and becomes 96, along a row and
    // down a column alike.
    Dib row = strip({Grey(150), Grey(120), Grey(110)});
    ApplySharpness(row, 0, 0, 3, 1, 8);
    Dib column(1, 3);
    // The column copies the same three greys, top to bottom.
    for (int y = 0; y < 3; ++y) SetPixel(column, 0, y, PixelAt(strip({Grey(150), Grey(120), Grey(110)}), y, 0));
    ApplySharpness(column, 0, 0, 1, 3, 8);
    const Rgb expected[] = {Grey(150), Grey(86), Grey(96)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PixelAt(row, i, 0), expected[i]) << i;
        EXPECT_EQ(PixelAt(column, 0, i), expected[i]) << i;
    }
}

TEST(ApplySharpness, StaysInsideTheAreaAndIgnoresOutsideNeighbours)
{
    Dib dib = strip({Grey(200), Grey(100), Grey(100), Grey(200)});
    // Only x = 1 and 2 lie in the area.
    ApplySharpness(dib, 1, 0, 2, 1, 8);
    EXPECT_EQ(PixelAt(dib, 1, 0), Grey(100));  // its bright neighbour lies outside
    EXPECT_EQ(PixelAt(dib, 0, 0), Grey(200));
    Dib unchanged = strip({Grey(100), Grey(140)});
    // Levels 0 and -1 leave the picture unchanged.
    for (int level : {0, -1}) {
        ApplySharpness(unchanged, 0, 0, 2, 1, level);
        EXPECT_EQ(PixelAt(unchanged, 0, 0), Grey(100));
    }
}

// --- commands -------------------------------------------------------------

struct Commands : ::testing::Test {
    // Commands need a displayed photo; global sharpness and effect start at 0.
    Commands()
    {
        state.DisplayedPhoto = "a.jpg";
        state.GlobalSharpness = 0;
        state.GlobalEffect = 0;
    }
    ViewerState state;
    // Each dialog takes the next entry of answers and is recorded in shown; in these tests 1
    // accepts and 2 declines.
    ScriptedDialogs dialogs;
};

TEST_F(Commands, SharpnessInFastModeDeclinedStaysSetWithoutRender)
{
    state.QualityMode = 1;
    dialogs.answers = {2};
    const Effects r = ChangeGlobalSharpness(state, 8);
    EXPECT_EQ(state.GlobalSharpness, 8);
    EXPECT_EQ(state.QualityMode, 1);
    EXPECT_TRUE(r.SaveSettings);
    EXPECT_TRUE(r.Done && r.RefreshModeLabels);
    EXPECT_EQ(r.Render, Rerender::None);
    EXPECT_FALSE(r.SharpenOnly);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{"現在「高速モード」になっています。",
                                             "シャープネスの設定は、「高画質モード」で反映されます。",
                                             "「高画質モード」に切り替えます。"}));
}

TEST_F(Commands, SharpnessInFastModeAcceptedRendersOnceInHighQuality)
{
    state.QualityMode = 1;
    state.PhotoSharpness = -1;
    // Two dialogs, both answered 1: the mode goes to 0 and PhotoSharpness from -1 to 0.
    dialogs.answers = {1, 1};
    const Effects r = ChangeGlobalSharpness(state, 12);
    EXPECT_EQ(state.QualityMode, 0);
    EXPECT_TRUE(r.Done && r.RefreshModeLabels && r.SaveSettings);
    EXPECT_EQ(state.PhotoSharpness, 0);
    EXPECT_TRUE(state.PhotoEdited);
    EXPECT_EQ(r.Render, Rerender::View);
    EXPECT_FALSE(r.SharpenOnly);  // the render sharpens; twice would darken twice
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(Commands, SharpnessChangeStep)
{
    // From an unsharpened picture sharpening is applied to it as it is.
    Effects r = ChangeGlobalSharpness(state, 12);
    EXPECT_TRUE(r.SharpenOnly);
    EXPECT_EQ(r.Render, Rerender::None);
    // From a sharpened one it renders again (in zoom mode the zoom view).
    state.ZoomActive = true;
    r = ChangeGlobalSharpness(state, 16);
    EXPECT_EQ(r.Render, Rerender::ZoomView);
    // The same value again changes nothing on screen.
    r = ChangeGlobalSharpness(state, 16);
    EXPECT_EQ(r.Render, Rerender::None);
    EXPECT_FALSE(r.SharpenOnly);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, PhotoOverrideKeptWhenDeclined)
{
    state.PhotoSharpness = 4;
    dialogs.answers = {2};
    Effects r = ChangeGlobalSharpness(state, 12);
    // Declining keeps the photo's own 4, but the global value still changes, without a render.
    EXPECT_EQ(state.PhotoSharpness, 4);
    EXPECT_EQ(state.GlobalSharpness, 12);
    EXPECT_EQ(r.Render, Rerender::None);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].first(), "現在表示中の写真は「個別にシャープネスが設定」");
}

TEST_F(Commands, LabelCycles)
{
    // Sharpness labels cycle 0, 16, 12, 0; the other listed levels return to 0, and 7 goes to 16.
    // Effects cycle 0, 1, 2, 0.
    for (auto [from, to] : {std::pair{0, 16}, {16, 12}, {12, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {7, 16}})
        EXPECT_EQ(NextSharpnessOfLabel(from), to) << from;
    for (auto [from, to] : {std::pair{0, 1}, {1, 2}, {2, 0}, {3, 0}})
        EXPECT_EQ(NextEffectOfLabel(from), to) << from;
    // With true, the cycle stops the slideshow and the global effect stays 0.
    EXPECT_TRUE(CycleGlobalEffect(state, true).StopSlideshow);
    EXPECT_EQ(state.GlobalEffect, 0);
}

TEST_F(Commands, EffectChange)
{
    Effects r = CycleGlobalEffect(state, false);
    EXPECT_EQ(state.GlobalEffect, EffectChrome);
    EXPECT_EQ(r.Render, Rerender::View);
    state.PhotoEffect = EffectSepia;
    dialogs.answers = {1};
    r = ChangeGlobalEffect(state, EffectMono);
    EXPECT_EQ(state.PhotoEffect, 0);
    EXPECT_EQ(r.Render, Rerender::View);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][1], "されています。この写真の「個別の画質効果設定」");
    // With commands disabled, the change is not Done and the global effect keeps EffectMono.
    state.CommandsEnabled = false;
    EXPECT_FALSE(ChangeGlobalEffect(state, 0).Done);
    EXPECT_EQ(state.GlobalEffect, EffectMono);
}

TEST_F(Commands, PhotoSharpnessDialog)
{
    Effects switched;
    state.QualityMode = 1;
    dialogs.answers = {2};
    EXPECT_EQ(BeforePhotoSharpnessDialog(state, switched), PhotoDialogGate::Declined);
    state.PanoramaMode = 1;
    // Panorama wins over the fast mode that is still set.
    EXPECT_EQ(BeforePhotoSharpnessDialog(state, switched), PhotoDialogGate::Panorama);
    state.PanoramaMode = 0;
    state.QualityMode = 0;
    state.HistogramAuto = 1;
    bool draw = false;
    // With HistogramAuto on, the photo setting is applied by sharpening alone and sets draw.
    const Effects r = SetPhotoSharpness(state, 8, draw);
    EXPECT_TRUE(r.SharpenOnly);
    EXPECT_TRUE(draw);
    EXPECT_TRUE(state.PhotoEdited);
}

TEST_F(Commands, ResetAllEdits)
{
    state.PhotoRotation = 1;
    state.PhotoBrightness = 30;
    state.PhotoContrast = 400;
    state.PhotoSharpness = 4;
    state.PhotoEffect = 2;
    state.PhotoComment = "memo";
    state.PhotoEdited = true;
    // A turned photo of a photo folder: its cache and its list entry forget
    // the turn, so it reopens upright and its thumbnail turns back.
    state.DisplayedFolderNo = 1;
    state.DisplayedFolder = state.CurrentFolder = "/photos";
    state.PhotoCount = 1;
    state.PhotoList[1].Name = state.DisplayedPhoto;
    state.PhotoList[1].ThumbRotation = 1;
    state.PhotoList[1].ThumbLoaded = true;
    state.DisplayedIndex = 1;
    QStringList remembered;
    // Records each rotation the reset hands over; nullopt prints as "as taken".
    const RememberRotationFn remember = [&](int n, const QString& folder, const QString& name,
                                            std::optional<uint8_t> rotation) {
        remembered << QString("%1 %2/%3 %4").arg(n).arg(folder, name).arg(rotation ? QString::number(*rotation) : "as taken");
    };
    Effects r;
    EXPECT_EQ(ResetAllEdits(state, r, remember), ResetOutcome::Done);
    EXPECT_EQ(remembered, QStringList{QString("1 /photos/%1 as taken").arg(state.DisplayedPhoto)});
    EXPECT_EQ(state.PhotoList[1].ThumbRotation, 0);
    EXPECT_FALSE(state.PhotoList[1].ThumbLoaded);
    // RedrawStrip carries StripDirection when a thumbnail turned back, and is 0 on the second
    // reset, where nothing turned.
    EXPECT_EQ(r.RedrawStrip, state.StripDirection);
    EXPECT_EQ(r.Render, Rerender::View);
    EXPECT_EQ(state.PhotoRotation, 0);
    EXPECT_EQ(state.PhotoBrightness, 0);
    EXPECT_EQ(state.PhotoContrast, 256);
    EXPECT_EQ(state.PhotoSharpness, 0);
    EXPECT_EQ(state.PhotoEffect, 0);
    // The comment is not an edit and survives the reset.
    EXPECT_EQ(state.PhotoComment, "memo");
    EXPECT_FALSE(state.PhotoEdited);
    // Nothing turned: nothing to forget.
    remembered.clear();
    Effects again;
    EXPECT_EQ(ResetAllEdits(state, again, remember), ResetOutcome::Done);
    EXPECT_TRUE(remembered.isEmpty());
    EXPECT_EQ(again.RedrawStrip, 0);
    // Panorama mode 3 refuses the reset.
    state.PanoramaMode = 3;
    EXPECT_EQ(ResetAllEdits(state, r, remember), ResetOutcome::Panorama);
    EXPECT_EQ(ResetAllEditsRefusal(ResetOutcome::Panorama).last(), QStringLiteral("パノラマモード時には、使用できません。"));
    state.DisplayedPhoto.clear();
    // PanoramaMode is still 3 here, so a missing photo is reported before panorama.
    EXPECT_EQ(ResetAllEdits(state, r, remember), ResetOutcome::NoPhoto);
    EXPECT_EQ(ResetAllEditsRefusal(ResetOutcome::NoPhoto).first(), QStringLiteral("このメニューは、現在表示されている写真の"));
}

}  // namespace
