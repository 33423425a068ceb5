/*
 * Tests for the two settings files. The main settings file is 54 CP932 lines, each ending in CRLF.
 * The tests check it byte for byte on first run and through ToLines/FromLines and Save/Load round
 * trips. They also check that reserved lines are written empty, that byte settings and camera
 * names are cut down, that short or unreadable files fall back to start values, and that a failed
 * save leaves the old file in place. The OwnSettings tests check that its key=value flags are read
 * only from well-formed lines.
 */
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with CRLF, adds one more CRLF after the last line, then encodes the text as
// CP932. For {"a","b"} this gives "a\r\nb\r\n", the same layout Save writes.
QByteArray Crlf(const QStringList& lines)
{
    return TextFile::EncodeCp932(lines.join("\r\n") + "\r\n");
}

}  // namespace

TEST(SettingsFile, FirstRunFileByteForByte)
{
    TempFolder dir;
    Settings s;
    s.WindowLeft = 132;
    s.WindowTop = -4;
    s.PhotoFolderPath[1] = QStringLiteral("/home/ユーザー/Pictures");
    ASSERT_TRUE(SettingsFile::Save(dir.file("Kuvolia-ini.dat"), s));

    const QStringList expected = {
        "132", "-4", QStringLiteral("/home/ユーザー/Pictures"), "", "", "1", "3", "0", "0", "",  // 1-10
        "", "", "", "", "", "", "", "", "1", "8",                                            // 11-20
        "1", "0", "", "", "", "", "", "", "0", "1",                                          // 21-30
        "1", "000000", "12", "0", "0", "1", "1", "0", "1", "1",                              // 31-40
        "5", "1", "0", "1", "2", "2", "0", "3", "0", "2",                                    // 41-50
        "0", "1", "1", "1"};                                                                 // 51-54
    // Catches a miscounted literal before the byte comparison, so a failure there points at the
    // file and not at the list.
    ASSERT_EQ(expected.size(), 54);
    EXPECT_EQ(ReadAll(dir.file("Kuvolia-ini.dat")), Crlf(expected));
}

TEST(SettingsFile, EverySettingSurvivesARoundTrip)
{
    TempFolder dir;
    Settings s;
    s.WindowLeft = -7; s.WindowTop = 900;
    s.PhotoFolderPath = {"", "/a", "/写真/b", "/c d"};
    s.SortOrder = 3; s.WindowSizeMode = 4; s.CustomViewWidth = 500; s.CustomViewHeight = 400;
    s.ExternalAppPath = {"", "/usr/share/applications/gimp.desktop", "", "x"};
    s.SaveFormat = 2; s.JpegQualityStep = 10; s.SaveKeepExif = 0; s.UpperCaseExtension = 1;
    s.CameraName = {"", "カメラ", "B", ""}; s.CameraFolder = {"", "/media/cam", "", "/mnt"};
    s.TransferLockedPhotos = 1; s.TransferMovies = 0; s.TransferMakeDateFolders = 0;
    s.CachePruneMonth = "202612"; s.GlobalSharpness = 99; s.QualityMode = 1; s.HistogramAuto = 1;
    s.CommentDisplay = 0; s.CommentPosition = 4; s.ReservedLine38 = "17"; s.SaveWithComment = 0;
    s.StripDirection = -1; s.SlideIntervalSeconds = 30; s.SlideFreeSeconds = 3; s.SlideRepeat = 1;
    s.SlideNextFolder = 0; s.SlideEffect = 3; s.StarSandSpeed = 5; s.PageDirection = 2;
    s.PageSpeed = 7; s.FadeMode = 3; s.FadeSpeed = 9; s.SaveWholePhoto = 1; s.GlobalEffect = 0;
    s.FavoritesSortKey = 3; s.FavoritesSortAscending = 0;
    const QString path = dir.file("Kuvolia-ini.dat");
    ASSERT_TRUE(SettingsFile::Save(path, s));

    Settings back;
    ASSERT_TRUE(SettingsFile::Load(path, back));
    EXPECT_EQ(SettingsFile::ToLines(back), SettingsFile::ToLines(s));
    EXPECT_EQ(back.StripDirection, -1);
    EXPECT_EQ(SettingsFile::ToLines(back)[39], "-1");  // line 40 after "右から順に"
    EXPECT_EQ(back.CameraName[2], "B");
    EXPECT_EQ(back.ReservedLine38, "17");
}

TEST(SettingsFile, ReservedLinesAreWrittenEmptyAndIgnored)
{
    QStringList lines = SettingsFile::ToLines(Settings{});
    // The numbers are 1-based file lines, so each one is stored at index line - 1.
    for (int line : {10, 14, 15, 16, 17, 18}) lines[line - 1] = "garbage";
    Settings s;
    SettingsFile::FromLines(lines, s);
    const QStringList written = SettingsFile::ToLines(s);
    // Streaming the line number into the failure names the reserved line that kept its garbage.
    for (int line : {10, 14, 15, 16, 17, 18}) EXPECT_TRUE(written[line - 1].isEmpty()) << line;
}

TEST(SettingsFile, ByteSettingsKeepTheirLowEightBits)
{
    QStringList lines = SettingsFile::ToLines(Settings{});
    // Only the low eight bits are kept: 259 is 256 + 3, so it reads as 3. Below, -1 reads as 255
    // and 264 (256 + 8) reads as 8.
    lines[5] = "259";   // SortOrder
    lines[6] = "-1";    // WindowSizeMode
    lines[19] = "264";  // JpegQualityStep
    Settings s;
    SettingsFile::FromLines(lines, s);
    EXPECT_EQ(s.SortOrder, 3);
    EXPECT_EQ(s.WindowSizeMode, 255);
    EXPECT_EQ(s.JpegQualityStep, 8);
}

TEST(SettingsFile, CameraNameIsCutToThirtyCp932Bytes)
{
    QStringList lines = SettingsFile::ToLines(Settings{});
    lines[22] = QString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg");        // 33 single bytes
    lines[23] = QStringLiteral("デジタルカメラの名前がとても長いです");  // 18 double-byte characters
    // "A" plus 15 two-byte characters is 31 bytes. A cut at byte 30 would land in the middle of
    // the last character, so that whole character is dropped, leaving 29 bytes.
    lines[24] = QStringLiteral("A") + QStringLiteral("写").repeated(15);  // 31 bytes: never split a character
    Settings s;
    SettingsFile::FromLines(lines, s);
    // The 33 single-byte characters are cut to the first 30.
    EXPECT_EQ(s.CameraName[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    // 18 two-byte characters are 36 bytes; 15 of them fill exactly 30 bytes.
    EXPECT_EQ(s.CameraName[2], QStringLiteral("デジタルカメラの名前がとても長"));
    EXPECT_EQ(s.CameraName[3], QStringLiteral("A") + QStringLiteral("写").repeated(14));
    for (int n = 1; n <= 3; ++n) EXPECT_LE(TextFile::Cp932Length(s.CameraName[n]), 30);
}

TEST(SettingsFile, ShortEmptyOrGarbledFilesFallBackToStartValues)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The explicit length 8 keeps the NUL byte inside the binary case. Without it the literal
    // would stop at that NUL. Load still returns true for every case.
    const Case cases[] = {
        {"empty", ""},
        {"short", "10\r\n20\r\n/photos\r\n"},
        {"garbled numbers", "x\r\n\r\n/p\r\n\r\n\r\nabc\r\n3.5\r\n99999999999\r\n"},
        {"binary", QByteArray("\xff\xfe\x00\x01\x02\r\n\x80", 8)},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString path = dir.write("Kuvolia-ini.dat", c.bytes);
        Settings s;
        EXPECT_TRUE(SettingsFile::Load(path, s)) << c.name;
        EXPECT_EQ(s.SortOrder, 1) << c.name;
        EXPECT_EQ(s.WindowSizeMode, 3) << c.name;
        EXPECT_EQ(s.CustomViewWidth, 0) << c.name;
        EXPECT_EQ(s.GlobalSharpness, 12) << c.name;
        EXPECT_EQ(s.GlobalEffect, 1) << c.name;
        EXPECT_EQ(s.StripDirection, 1) << c.name;
        EXPECT_EQ(s.CachePruneMonth, "000000") << c.name;
        // ToLines always yields 54 lines, whatever the file held.
        EXPECT_EQ(SettingsFile::ToLines(s).size(), 54) << c.name;
    }
    TempFolder dir;
    Settings s;
    // A short file still supplies the lines it has: those values are read, and only the missing
    // ones fall back to start values.
    SettingsFile::Load(dir.write("Kuvolia-ini.dat", "10\r\n20\r\n/photos\r\n"), s);
    EXPECT_EQ(s.WindowLeft, 10);
    EXPECT_EQ(s.WindowTop, 20);
    EXPECT_EQ(s.PhotoFolderPath[1], "/photos");
}

TEST(SettingsFile, AFailedWriteKeepsTheOldFile)
{
    TempFolder dir;
    const QString path = dir.file("Kuvolia-ini.dat");
    Settings old;
    old.SortOrder = 2;
    old.PhotoFolderPath[1] = QStringLiteral("/写真/旧");
    ASSERT_TRUE(SettingsFile::Save(path, old));
    const QByteArray before = ReadAll(path);
    // The old file must be longer than the 64-byte limit used below, or the limited save could fit
    // and succeed.
    ASSERT_GT(before.size(), 64);

    // The same save twice: first on a "full disk" that takes 64 bytes of
    // the new file, then with room to spare.
    Settings changed = old;
    changed.SortOrder = 3;
    changed.PhotoFolderPath[1] = QStringLiteral("/写真/新しいフォルダ");
    bool savedOnFullDisk = true;
    {
        // The limit lasts only for this block, so the second save further down has room.
        const FileSizeLimit fullDisk(64);
        savedOnFullDisk = SettingsFile::Save(path, changed);
    }
    EXPECT_FALSE(savedOnFullDisk);
    EXPECT_EQ(ReadAll(path), before);
    // The failed save must leave nothing in the folder but the target file, with no temporary file
    // beside it.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"Kuvolia-ini.dat"});  // no temporary file left over

    ASSERT_TRUE(SettingsFile::Save(path, changed));
    Settings back;
    ASSERT_TRUE(SettingsFile::Load(path, back));
    EXPECT_EQ(SettingsFile::ToLines(back), SettingsFile::ToLines(changed));
}

TEST(OwnSettingsFile, ReadsOnlyWellFormedFlags)
{
    // Each case gives the lines, the flag's starting value and the value expected afterwards. An
    // empty value, a line without '=' and an empty list all keep the starting value. Spaces around
    // the key and value are accepted, and another key before this one does not stop it being read.
    const struct {
        QStringList lines;
        bool start, expected;
    } cases[] = {
        {{"ExifOrientation=0"}, true, false},
        {{" ExifOrientation = 1 "}, false, true},
        {{"ExifOrientation=2"}, true, true},
        {{"ExifOrientation="}, false, false},
        {{"ExifOrientation"}, true, true},
        {{"Other=0", "ExifOrientation=0"}, true, false},
        {{}, true, true},
    };
    for (const auto& c : cases) {
        OwnSettings s;
        s.FollowExifOrientation = c.start;
        OwnSettingsFile::FromLines(c.lines, s);
        // Joining the lines with '|' names the failing case in the message.
        EXPECT_EQ(s.FollowExifOrientation, c.expected) << c.lines.join('|').toStdString();
    }
    OwnSettings colour;
    OwnSettingsFile::FromLines({"ColourManagement=0", "ExifOrientation=0"}, colour);
    EXPECT_FALSE(colour.ColourManagementOn);
    OwnSettings back;
    // ToLines followed by FromLines must keep both flags off.
    OwnSettingsFile::FromLines(OwnSettingsFile::ToLines(colour), back);
    EXPECT_FALSE(back.ColourManagementOn);
    EXPECT_FALSE(back.FollowExifOrientation);
    TempFolder dir;
    OwnSettings missing;
    // Load returns false for a missing file but leaves both flags at their default of on.
    EXPECT_FALSE(OwnSettingsFile::Load(dir.file("none.dat"), missing));
    EXPECT_TRUE(missing.FollowExifOrientation) << "on when there is no file";
    EXPECT_TRUE(missing.ColourManagementOn) << "on when there is no file";
}
