// Opening photos in the main window: decoders, read errors, companions.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanel.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Drives a real main window over temporary program, runtime and photo folders, with dialogs
// answered by script.
class OpenPhotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        // Zeroing the global effect and sharpness keeps the shown pixels close to the grey written
        // into each JPEG.
        form->State.GlobalEffect = 0;
        form->State.GlobalSharpness = 0;
    }

    void WriteJpeg(const QString& name, int w, int h, uint8_t grey)
    {
        Dib d(w, h);
        d.Fill(grey, grey, grey);
        // Quality 95 keeps the decoded grey within the ±3 the tests allow.
        ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file(name), d, 95));
    }

    // Lists the photo folder and opens the entry of that name.
    void Open(const QString& name)
    {
        form->State.CurrentFolder = photos.path();
        BuildPhotoList(form->State);
        // List entries are numbered from 1 to PhotoCount.
        for (int i = 1; i <= form->State.PhotoCount; ++i)
            if (form->State.PhotoList[i].Name == name) {
                form->State.CurrentPhoto = i;
                form->OpenPhoto(i);
                WaitForOpen(*form);
                return;
            }
        // FAIL ends this helper only, so a test that calls Open goes on after reporting.
        FAIL() << "not listed: " << name.toStdString();
    }

    int Entry(const QString& name) const
    {
        for (int i = 1; i <= form->State.PhotoCount; ++i)
            if (form->State.PhotoList[i].Name == name) return i;
        // 0 means not listed, since no entry has index 0.
        return 0;
    }

    uint8_t ViewCentreGreen() const
    {
        const Dib& view = (&form->View())->Picture();
        // Three bytes per pixel, so byte 3·x + 1 is the middle (green) channel of the centre
        // pixel.
        return view.Row(view.Height() / 2)[3 * (view.Width() / 2) + 1];
    }

    TempFolder program, runtime, photos;
    // Records the lines of each dialog shown and replies with the scripted answers and paths.
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(OpenPhotoTest, APhotoIsShownFittedWithItsLabels)
{
    WriteJpeg("big.jpg", 3000, 2000, 200);
    Open("big.jpg");
    EXPECT_EQ(form->State.DisplayedPhoto, "big.jpg");
    EXPECT_EQ(Control<QLabel>(*form, "FileNameLbl")->text(), "big");
    EXPECT_EQ(Control<QLabel>(*form, "ExtNameLbl")->text(), ".jpg");
    EXPECT_EQ(Control<QLabel>(*form, "SizeLbl")->text(), "3000x2000");
    // The 3000-wide photo fitted into 800 is 800 / 3000 ≈ 26.7 %, shown as 27 %.
    EXPECT_EQ(Control<QLabel>(*form, "RitsuLbl")->text().trimmed(), "27%");
    EXPECT_NEAR(ViewCentreGreen(), 200, 3);
    // The fitted picture leaves black bands above and below (800 x 533 in 800 x 600).
    EXPECT_EQ((&form->View())->Picture().Row(5)[3 * 400], 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OpenPhotoTest, BrokenFilesGiveTheReadErrorAndTheNextPhotoStillOpens)
{
    WriteJpeg("good.jpg", 400, 300, 100);
    const QByteArray jpeg = ReadAll(photos.file("good.jpg"));
    QByteArray corrupt = jpeg;
    // Overwrites bytes 200 to 399 with 0xFF.
    for (int i = 200; i < 400; ++i) corrupt[i] = char(0xFF);  // wreck the tables
    photos.write("corrupt.jpg", corrupt);
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // Cuts the file 30 bytes after the JPEG start-of-scan marker.
    photos.write("truncated.jpg", jpeg.left(scan + 30));  // not one row arrived
    // A TIFF that claims 100000 x 100000 pixels, and one whose strip lies past the end.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Builds one 12-byte TIFF directory entry: tag, type, count, value, copied as host-order
    // bytes.
    auto entry = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        QByteArray e(12, '\0');
        memcpy(e.data(), &tag, 2); memcpy(e.data() + 2, &type, 2);
        memcpy(e.data() + 4, &count, 4); memcpy(e.data() + 8, &value, 4);
        return e;
    };
    const uint16_t count = 3;
    // Two LONG tags (256 width, 257 length) set 100000 × 100000, and tag 273 puts the strip at
    // offset 8.
    QByteArray huge = tiff + QByteArray(reinterpret_cast<const char*>(&count), 2) +
                      entry(256, 4, 1, 100000) + entry(257, 4, 1, 100000) + entry(273, 4, 1, 8);
    photos.write("huge.tif", huge);
    photos.write("past.tif", tiff + QByteArray(reinterpret_cast<const char*>(&count), 2) +
                                 entry(256, 4, 1, 64) + entry(257, 4, 1, 64) + entry(273, 4, 1, 900000));
    QByteArray bmp = Dib(4, 4).ToBmpData();
    const uint32_t absurd = 100000;
    // Bytes 18 and 22 of a BMP are the width and height fields of the info header.
    memcpy(bmp.data() + 18, &absurd, 4);
    memcpy(bmp.data() + 22, &absurd, 4);
    photos.write("hostile.bmp", bmp);

    // Each bad file must give exactly one two-line message, mark its entry unreadable and put the
    // error text in the size label. A good photo opened next must then show normally, so a failed
    // read leaves no state behind.
    for (const char* bad : {"corrupt.jpg", "truncated.jpg", "huge.tif", "past.tif", "hostile.bmp"}) {
        dialogs.shown.clear();
        Open(bad);
        ASSERT_EQ(dialogs.shown.size(), 1) << bad;
        EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("画像ファイル ") + bad) << bad;
        EXPECT_EQ(dialogs.shown[0][1], QStringLiteral("は壊れているか、「Kuvolia」で読み込めない形式です。"));
        EXPECT_TRUE(form->State.PhotoList[Entry(bad)].UnreadableMark) << bad;
        EXPECT_EQ(Control<QLabel>(*form, "SizeLbl")->text(), QStringLiteral("読み込みエラー")) << bad;

        dialogs.shown.clear();
        Open("good.jpg");
        EXPECT_TRUE(dialogs.shown.isEmpty()) << "after " << bad;
        EXPECT_EQ(form->State.DisplayedPhoto, "good.jpg");
        EXPECT_NEAR(ViewCentreGreen(), 100, 3) << "after " << bad;
    }
}

TEST_F(OpenPhotoTest, APhotoCutShortShowsWhatArrivedWithoutAMessage)
{
    WriteJpeg("whole.jpg", 400, 300, 200);
    const QByteArray jpeg = ReadAll(photos.file("whole.jpg"));
    // Dropping the last 2 bytes removes the JPEG end marker.
    photos.write("no-end.jpg", jpeg.chopped(2));
    // Half the bytes leaves the lower rows without data.
    photos.write("half.jpg", jpeg.left(jpeg.size() / 2));
    for (const char* name : {"no-end.jpg", "half.jpg"}) {
        dialogs.shown.clear();
        Open(name);
        EXPECT_TRUE(dialogs.shown.isEmpty()) << name;
        EXPECT_FALSE(form->State.PhotoList[Entry(name)].UnreadableMark) << name;
        EXPECT_EQ(Control<QLabel>(*form, "SizeLbl")->text(), "400x300") << name;
        // A small photo stands centred at its own size: rows 150..449.
        const Dib& view = (&form->View())->Picture();
        // Row 160 lies inside the first decoded rows for both files.
        EXPECT_NEAR(view.Row(160)[3 * 400 + 1], 200, 3) << name;
        // In half.jpg the rows that never arrived read as 128, while no-end.jpg decodes all its
        // rows as 200.
        const int bottom = std::string(name) == "half.jpg" ? 128 : 200;
        EXPECT_NEAR(view.Row(440)[3 * 400 + 1], bottom, 3) << name;
    }
}

TEST_F(OpenPhotoTest, ACompanionOpensItsPhotoWithTheStoredEdits)
{
    WriteJpeg("p.JPG", 600, 400, 100);
    KvoState edits;
    // Rotation 1 turns the 600 × 400 photo to 400 × 600, as the size checks below expect.
    edits.Rotation = 1;
    edits.Brightness = 40;
    edits.Comment = QStringLiteral("海");
    ASSERT_TRUE(TextFile::WriteLines(photos.file("p_JPG.kvo"), KvoLines(edits)));
    Open("p_JPG.kvo");
    EXPECT_EQ(form->State.DisplayedPhoto, "p_JPG.kvo");
    EXPECT_EQ(form->State.PhotoRotation, 1);
    EXPECT_EQ(form->State.ImageWidth, 400);
    EXPECT_EQ(form->State.ImageHeight, 600);
    EXPECT_EQ(form->State.PhotoComment, QStringLiteral("海"));
    EXPECT_EQ(Control<QLabel>(*form, "SizeLbl")->text(), "400x600");
    // Brightness 40 lifts the shown green above the photo's own 100.
    EXPECT_GT(ViewCentreGreen(), 110);  // brighter than the photo itself
}

TEST_F(OpenPhotoTest, ACompanionWithoutItsPhotoAsksAndCanBeLeftAlone)
{
    KvoState edits;
    ASSERT_TRUE(TextFile::WriteLines(photos.file("gone_jpg.kvo"), KvoLines(edits)));
    // The first answer declines to look for the photo, and the second keeps the companion file.
    dialogs.answers = {2, 2};  // do not look for the photo, do not throw the file away
    Open("gone_jpg.kvo");
    ASSERT_EQ(dialogs.shown.size(), 2);
    // The photo's name is taken from the companion's name, gone_jpg.kvo → gone.jpg.
    EXPECT_EQ(dialogs.shown[0][1], "gone.jpg");
    EXPECT_TRUE(QFileInfo::exists(photos.file("gone_jpg.kvo")));
    EXPECT_TRUE(form->State.PhotoList[Entry("gone_jpg.kvo")].UnreadableMark);
}

TEST_F(OpenPhotoTest, ModeCommandsRerenderTheDisplayedPhoto)
{
    WriteJpeg("p.jpg", 800, 600, 128);
    Open("p.jpg");
    const uint8_t normal = ViewCentreGreen();
    // Choosing sepia sets the global effect to 2, updates its label and rerenders the photo
    // already shown.
    form->MenuItem("GSepiaMenu")->trigger();
    EXPECT_EQ(form->State.GlobalEffect, 2);
    EXPECT_EQ(Control<QLabel>(*form, "KoukaLbl")->text(), QStringLiteral("セピア"));
    EXPECT_NE(ViewCentreGreen(), normal);
    form->MenuItem("KousokuMenu")->trigger();
    EXPECT_EQ(form->State.QualityMode, 1);
    EXPECT_EQ(Control<QLabel>(*form, "GashitsuModeLbl")->text(), QStringLiteral("【高速】"));
    const QStringList saved = TextFile::ReadLines(program.file("Kuvolia-ini.dat"));
    // The mode is saved at once to the settings file; indexes count from 0 in the list read back.
    EXPECT_EQ(saved[33], "1");  // quality mode
    EXPECT_EQ(saved[51], "2");  // effect
}

TEST_F(OpenPhotoTest, AKvoFileWithZoomOpensZoomedAtItsRatio)
{
    WriteJpeg("z.jpg", 1600, 1200, 120);
    KvoState edits;
    edits.ZoomActive = true;
    // With an 800-pixel view, ratio 2 shows the photo 1600 wide.
    edits.ZoomRatio = 2.0;  // the zoomed photo twice the view's width
    ASSERT_TRUE(TextFile::WriteLines(photos.file("z_JPG.kvo"), KvoLines(edits)));
    Open("z_JPG.kvo");
    EXPECT_TRUE(form->State.ZoomActive);
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【ズームモード】"));
    // 800-pixel view: the 1600-pixel photo shown 1600 wide is 100 %.
    EXPECT_EQ(form->State.ZoomPercent, 100);
    EXPECT_EQ(Control<QLabel>(*form, "RitsuLbl")->text(), QStringLiteral("100%"));
}
