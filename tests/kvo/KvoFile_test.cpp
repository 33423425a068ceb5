/*
 * Tests for the Kvo file format and how the viewer uses it. KvoLines turns a KvoState into
 * fourteen text lines, TextFile::WriteLines stores them as CP932 with CRLF endings, and
 * ReadKvoFile or ParseKvoLines reads them back, putting neutral values in place of damaged ones.
 * KvoZoomFor maps a stored ratio to a scale and a shown percentage within a pixel limit.
 * KvoStateFromViewer and ApplyKvoState convert between viewer state and stored state. SaveKvoFile
 * writes the file, calls its hooks in a fixed order and switches the display to the new file; on
 * failure it shows a message and leaves the viewer as it was.
 */
#include "app/ViewerState.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>

#include <limits>

namespace {

// Sets every field away from its neutral value, so a field that is lost on the round trip makes
// the comparison fail.
KvoState SampleState()
{
    KvoState s;
    s.Comment = QStringLiteral("夕焼けの海");
    // Rotation 255 is written as "-1" on the third line (see the expected bytes below), and
    // reading takes its low byte back to 255.
    s.Rotation = 255;
    s.ZoomActive = true;
    s.ZoomRatio = 1.25;
    s.ZoomFocusX = 1200;
    s.ZoomFocusY = 800;
    s.Brightness = -16;
    s.Contrast = 300;
    s.Sharpness = 8;
    s.Effect = 2;
    s.FixedComment = -1;
    return s;
}

// A displayed photo 1600 wide at 100 % in an 800-wide view, with edits.
void ShowEditedPhoto(ViewerState& v, const QString& folder)
{
    v.DisplayedPhoto = "photo.JPG";
    v.DisplayedFolder = folder;
    v.CurrentFolder = folder;
    v.DisplayedFolderNo = 1;
    // A 1600-wide image at scale 1.0 in an 800-wide view gives the stored ratio 1600 / 1.0 / 800 =
    // 2.0.
    v.ImageWidth = 1600;
    v.ImageHeight = 1200;
    v.ViewWidth = 800;
    v.ZoomScale = 1.0;
    v.ZoomActive = true;
    v.ZoomFocusX = 10;
    v.ZoomFocusY = 20;
    v.PhotoRotation = 1;
    v.PhotoComment = "hello";
    v.PhotoEdited = true;
}

// Records each hook call as a string, in call order, so a test can compare the whole sequence. The
// cache entry keeps only the file name and drops the folder argument.
struct HookLog {
    QStringList calls;
    KvoSaveHooks Hooks()
    {
        KvoSaveHooks h;
        h.RedrawComments = [this] { calls << "redraw"; };
        h.DeleteThumbnailCache = [this](const QString&, const QString& name) { calls << "cache " + name; };
        h.ShowFileNameLabels = [this](const QString& name) { calls << "labels " + name; };
        h.RebuildPhotoList = [this] { calls << "rebuild"; };
        return h;
    }
};

}  // namespace

// The expected strings are always 23 characters: a sign or space, one digit, a point, 14 decimals,
// "E", an exponent sign and four exponent digits. 9.999999999999999 rounds up to 1.00000000000000,
// so the carry raises the exponent to +0001.
TEST(KvoFile, RealFormatOfLineFive)
{
    const std::pair<double, const char*> cases[] = {
        {1.25, " 1.25000000000000E+0000"},  {0.0, " 0.00000000000000E+0000"},
        {0.5, " 5.00000000000000E-0001"},   {-2.0, "-2.00000000000000E+0000"},
        {12345.678, " 1.23456780000000E+0004"}, {1.0 / 3, " 3.33333333333333E-0001"},
        {9.999999999999999, " 1.00000000000000E+0001"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatKvoReal(value), QString::fromLatin1(text)) << value;
        EXPECT_EQ(FormatKvoReal(value).size(), 23);
    }
}

TEST(KvoFile, WritesFourteenCp932LinesAndReadsThemBack)
{
    TempFolder dir;
    const QString path = dir.file("photo_jpg.kvo");
    ASSERT_TRUE(TextFile::WriteLines(path, KvoLines(SampleState())));
    // The comment's bytes come from the same encoder, so the expectation does not depend on how
    // this source file is encoded.
    const QByteArray expected = TextFile::EncodeCp932(QStringLiteral("夕焼けの海")) ;
    // Line order: version 100, comment, rotation, zoom flag, ratio, focus x and y, brightness,
    // contrast, sharpness, effect, fixed comment, then two zeros. Every line, the last one
    // included, ends in CRLF.
    EXPECT_EQ(ReadAll(path), "100\r\n" + expected + "\r\n-1\r\n1\r\n 1.25000000000000E+0000\r\n"
                             "1200\r\n800\r\n-16\r\n300\r\n8\r\n2\r\n-1\r\n0\r\n0\r\n");
    KvoState read;
    ASSERT_TRUE(ReadKvoFile(path, read));
    EXPECT_EQ(read, SampleState());
}

// On writing, "\r\n" and "\n" each become a single space. 200 two-byte characters (400 bytes) are
// cut to 127 characters, which is 254 bytes, because a two-byte character is never split. On
// reading, 300 single-byte characters are cut to 255.
TEST(KvoFile, CommentIsOneLineOfAtMost255Bytes)
{
    KvoState s;
    s.Comment = "first\r\nsecond\nthird";
    EXPECT_EQ(KvoLines(s).size(), KvoLineCount);
    EXPECT_EQ(KvoLines(s)[1], "first second third");
    s.Comment = QString(200, QChar(u'あ'));  // 400 bytes
    EXPECT_EQ(TextFile::Cp932Length(KvoLines(s)[1]), 254);
    EXPECT_EQ(TextFile::Cp932Length(ParseKvoLines({"100", QString(300, 'x')}).Comment), 255);
}

// The low byte of the number is taken, and any result other than 0, 1, 2 or 255 becomes 0: "257"
// is low byte 1, while "3" and "x" give 0.
TEST(KvoFile, RotationTakesTheLowByte)
{
    const std::pair<const char*, int> cases[] = {
        {"-1", 255}, {"255", 255}, {"1", 1}, {"2", 2}, {"0", 0}, {"257", 1}, {"3", 0}, {"x", 0},
    };
    for (const auto& [line, rotation] : cases)
        EXPECT_EQ(ParseKvoLines({"100", "", QString::fromLatin1(line)}).Rotation, rotation) << line;
}

TEST(KvoFile, DamagedLinesReadAsNeutralValues)
{
    // A neutral state, whatever the damage.
    const KvoState neutral;
    EXPECT_EQ(ParseKvoLines({}), neutral);
    // Twelve unreadable lines give exactly the default-constructed state, field by field.
    EXPECT_EQ(ParseKvoLines({"garbage", "", "x", "yes", "one", "a", "b", "c", "d", "e", "f", "g"}), neutral);

    QStringList lines = KvoLines(SampleState());
    lines[5] = "12a";  // focus x
    lines[8] = "";     // contrast
    lines[10] = "9";   // no such effect
    lines[11] = "7";   // no such comment position
    // Each line is parsed on its own. The damaged focus x becomes -1, the blank contrast 256, and
    // the unknown effect and comment position 0, while focus y and brightness keep their saved
    // values.
    KvoState s = ParseKvoLines(lines);
    EXPECT_EQ(s.ZoomFocusX, -1);
    EXPECT_EQ(s.ZoomFocusY, 800);
    EXPECT_EQ(s.Contrast, 256);
    EXPECT_EQ(s.Effect, 0);
    EXPECT_EQ(s.FixedComment, 0);
    EXPECT_EQ(s.Brightness, -16);

    // A ratio that is no zoom turns zoom off; blanks and short forms are fine.
    for (const char* ratio : {"abc", "0", "-1.5", "inf", "nan"}) {
        lines = KvoLines(SampleState());
        lines[4] = QString::fromLatin1(ratio);
        EXPECT_FALSE(ParseKvoLines(lines).ZoomActive) << ratio;
    }
    // Leading spaces, a short exponent and a mantissa without a decimal point all read as 1.25.
    for (const char* ratio : {"   1.25", "1.25E+0000", "125E-2", " 1.25000000000000E+0000"}) {
        lines = KvoLines(SampleState());
        lines[4] = QString::fromLatin1(ratio);
        EXPECT_DOUBLE_EQ(ParseKvoLines(lines).ZoomRatio, 1.25) << ratio;
    }
    lines = KvoLines(SampleState());
    lines[3] = "true";  // zoom only for exactly "1"
    EXPECT_FALSE(ParseKvoLines(lines).ZoomActive);

    TempFolder dir;
    KvoState read = SampleState();
    // A missing file returns false and still resets the output to neutral, even though it held
    // SampleState before.
    EXPECT_FALSE(ReadKvoFile(dir.file("missing.kvo"), read));
    EXPECT_EQ(read, neutral);
    // A three-line file is still accepted. The lines it lacks take neutral values, such as
    // contrast 256.
    ASSERT_TRUE(ReadKvoFile(dir.write("short.kvo", "100\r\nhi\r\n1\r\n"), read));
    EXPECT_EQ(read.Comment, "hi");
    EXPECT_EQ(read.Rotation, 1);
    EXPECT_EQ(read.Contrast, 256);
}

TEST(KvoFile, ZoomSteps)
{
    // KvoZoomFor takes the ratio, image width and height, view width and pixel limit. Percentages
    // of 400 and above snap down to the steps 400, 800 and 1600, so 7.99 shows 400 %. 0.004 would
    // round to 0 % and is shown as 1 %.
    struct Case { double ratio; int percent; };
    // A 100-wide photo in a 100-wide view: percent = ratio * 100, rounded.
    const Case cases[] = {
        {1.0, 100}, {0.5, 50}, {0.004, 1}, {4.0, 400}, {4.006, 400}, {5.0, 400}, {7.99, 400},
        {8.0, 800}, {8.01, 800}, {12.5, 800}, {15.99, 800}, {16.0, 1600}, {25.0, 1600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvoZoomFor(c.ratio, 100, 75, 100, 50'000'000).Percent, c.percent) << c.ratio;
    // The scale is width / (ratio × view) = 100 / (5 × 100) = 0.2, unaffected by the 400 % step.
    const KvoZoom zoom = KvoZoomFor(5.0, 100, 75, 100, 50'000'000);
    EXPECT_DOUBLE_EQ(zoom.Scale, 0.2);  // the step changes only the percentage shown
}

TEST(KvoFile, ZoomAbovePixelLimitFallsBack)
{
    // 8000 x 6000 at 200 % would be 192 million pixels.
    const KvoZoom zoom = KvoZoomFor(4.0, 8000, 6000, 4000, 50'000'000);
    // At ratio 4.0 the image would show 16000 × 12000 pixels, over the limit. The fallback scale
    // of 100 shows 8000 / 100 = 80 pixels, and 80 / 8000 is 1 %.
    EXPECT_DOUBLE_EQ(zoom.Scale, 100.0);
    EXPECT_EQ(zoom.Percent, 1);
    // At ratio 1.0 the image shows 4000 wide, 12 million pixels, under the limit: 4000 / 8000 = 50
    // %.
    EXPECT_EQ(KvoZoomFor(1.0, 8000, 6000, 4000, 50'000'000).Percent, 50);
    // 20000 × 9000 at ratio 4 shows 16000 × 7200 = 115.2 million pixels. The 80-pixel fallback is
    // 0.4 %, which rounds to 0 and is shown as 1 %.
    EXPECT_EQ(KvoZoomFor(4.0, 20000, 9000, 4000, 50'000'000).Percent, 1);  // never 0 %
}

TEST(KvoFile, RatioKeepsTheProportionToTheView)
{
    TempFolder dir;
    ViewerState v;
    ShowEditedPhoto(v, dir.path());
    const KvoState saved = KvoStateFromViewer(v);
    EXPECT_DOUBLE_EQ(saved.ZoomRatio, 2.0);  // 1600 shown in 800

    ViewerState later;
    later.ViewWidth = 400;
    // ApplyKvoState takes the decoded width and height. Rotation 1 swaps them to 1600 × 1200, and
    // ratio 2 in a 400-wide view shows 800 wide, which is 50 %.
    ApplyKvoState(later, saved, 1200, 1600);  // decoded upright, rotation 1 turns it
    EXPECT_EQ(later.ImageWidth, 1600);
    EXPECT_EQ(later.ImageHeight, 1200);
    EXPECT_DOUBLE_EQ(later.ImageWidth / later.ZoomScale, 2.0 * later.ViewWidth);
    EXPECT_EQ(later.ZoomPercent, 50);
    EXPECT_TRUE(later.ZoomActive);
    EXPECT_EQ(later.PhotoComment, "hello");
}

TEST(KvoFile, FocusOutsideThePhotoMovesToItsCentre)
{
    KvoState s = SampleState();
    s.Rotation = 0;
    s.ZoomFocusX = 5000;
    s.ZoomFocusY = 200;
    ViewerState v;
    // The focus must lie inside 0 to width − 1 and 0 to height − 1. X 5000 falls outside 1000 and
    // moves to 500, while y 200 stays.
    ApplyKvoState(v, s, 1000, 600);
    EXPECT_EQ(v.ZoomFocusX, 500);
    EXPECT_EQ(v.ZoomFocusY, 200);
    s.ZoomFocusY = 600;
    // Y 600 equals the height, which is outside, so it moves to 600 / 2 = 300.
    ApplyKvoState(v, s, 1000, 600);
    EXPECT_EQ(v.ZoomFocusY, 300);
}

TEST(KvoFile, SaveSwitchesTheDisplayToTheKvoFile)
{
    TempFolder dir;
    ScriptedDialogs dialogs;
    ViewerState v;
    ShowEditedPhoto(v, dir.path());
    HookLog log;
    ASSERT_TRUE(SaveKvoFile(v, dir.file("photo_JPG.kvo"), log.Hooks()));
    // The order: redraw the comments, drop the old photo's cached thumbnail, show the new name's
    // labels, drop any cache under the new name, then rebuild the list.
    EXPECT_EQ(log.calls, (QStringList{"redraw", "cache photo.JPG", "labels photo_JPG.kvo",
                                      "cache photo_JPG.kvo", "rebuild"}));
    EXPECT_EQ(v.DisplayedPhoto, "photo_JPG.kvo");
    EXPECT_FALSE(v.PhotoEdited);
    EXPECT_TRUE(v.IgnoreNextFolderChange);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    KvoState read;
    ASSERT_TRUE(ReadKvoFile(dir.file("photo_JPG.kvo"), read));
    // The stored state is compared with the viewer state after the save has switched the display.
    EXPECT_EQ(read, KvoStateFromViewer(v));

    // Saving again under the same name, outside the photo folders and the
    // listed folder: no caches, no labels, no rebuild.
    log.calls.clear();
    // With folder number 0 and a different listed folder, only the comment redraw remains.
    v.DisplayedFolderNo = 0;
    v.CurrentFolder = "/elsewhere";
    ASSERT_TRUE(SaveKvoFile(v, dir.file("photo_JPG.kvo"), log.Hooks()));
    EXPECT_EQ(log.calls, QStringList{"redraw"});
}

// Here names differ by case: a file whose name differs only in case is
// another file of the user's, and stays as it was.
TEST(KvoFile, SavingBesideAFileNamedInAnotherCaseLeavesThatFile)
{
    TempFolder dir;
    dir.write("photo_JPG.kvo", "old");
    ViewerState v;
    ShowEditedPhoto(v, dir.path());
    // WriteKvoFile writes without hooks. The file whose name differs only in case must keep its
    // "old" content.
    ASSERT_TRUE(WriteKvoFile(v, dir.file("photo_jpg.kvo")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"photo_JPG.kvo", "photo_jpg.kvo"}));
    EXPECT_EQ(ReadAll(dir.file("photo_JPG.kvo")), "old");
}

TEST(KvoFile, FailedWriteShowsTheMessageAndKeepsTheEdits)
{
    TempFolder dir;
    ScriptedDialogs dialogs;
    ViewerState v;
    ShowEditedPhoto(v, dir.path());
    HookLog log;
    // The target folder does not exist, so the write fails.
    EXPECT_FALSE(SaveKvoFile(v, dir.file("no/such/folder/photo_JPG.kvo"), log.Hooks()));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], KvoSaveErrorLines());
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("ファイルの保存が出来ませんでした。"));
    EXPECT_TRUE(v.PhotoEdited);
    EXPECT_FALSE(v.IgnoreNextFolderChange);
    EXPECT_EQ(v.DisplayedPhoto, "photo.JPG");
    // No hook runs on failure, not even the redraw.
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST(KvoFile, RatiosFarOutsideTheZoomStepsGiveAUsableZoom)
{
    // 1600 % of a 4000 x 3000 photo is 3.07 billion pixels, beyond int: it
    // falls back to the 80-pixel-wide zoom. The extreme ratios once made
    // percentages and pixel counts that do not fit an int.
    struct Case { double ratio; double scale; int percent; };
    // The fallback scale 4000 / 80 = 50 gives 2 %. Results that are not finite fall back to scale
    // 1.0 and 100 %. Ratio 1e-6 gives scale 4000 / (1e-6 × 800) = 5e6, shown as 1 %.
    const Case cases[] = {
        {100.0, 50.0, 2},                                    // 1600 %, too many pixels
        {1e300, 50.0, 2},                                    // percent beyond int
        {std::numeric_limits<double>::max(), 1.0, 100},      // view width x ratio is infinite
        {std::numeric_limits<double>::denorm_min(), 1.0, 100},  // the scale is infinite
        {1e-6, 5e6, 1},                                      // a tiny zoom stays 1 %
    };
    for (const Case& c : cases) {
        // The pixel limit here is 60 million, not the 50 million used in the earlier tests.
        const KvoZoom zoom = KvoZoomFor(c.ratio, 4000, 3000, 800, 60'000'000);
        EXPECT_DOUBLE_EQ(zoom.Scale, c.scale) << c.ratio;
        EXPECT_EQ(zoom.Percent, c.percent) << c.ratio;
    }
}
