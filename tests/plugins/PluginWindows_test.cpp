// The plug-ins seen from the windows: photos of plug-in formats listed,
// shown in the strip and the view, TIFF routed to the plug-in, and the
// plug-in window with its grid and buttons.
#include "app/PluginServices.h"
#include "app/forms/Main.h"
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "display/ExifTestBytes.h"
#include "display/forms/Susie.h"
#include "fileops/OtherApps.h"
#include "folders/ExtensionList.h"
#include "folders/PhotoList.h"
#include "platform/forms/DibView.h"
#include "plugins/FormatFixtures.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QHeaderView>
#include <QtEndian>
#include <gtest/gtest.h>
#include <tiffio.h>

namespace {

const QString BuildDir = QStringLiteral(KUVOLIA_BUILD_DIR);

TEST(PluginServices, OwnPluginsAddTheirExtensionsAndTakeOverTiff)
{
    TempFolder program, photos;
    const QString lzw = photos.file("lzw.tif");
    ASSERT_TRUE(WriteTiff(lzw, {"lzw", COMPRESSION_LZW}));
    Dib out;
    // The built-in reader refuses compressed TIFF files.
    EXPECT_FALSE(DecodePhoto(lzw, ".tif", out, InstalledPluginRouting()));

    InstallPluginServices(program.path(), BuildDir);
    EXPECT_EQ(LoadedPlugins().size(), 7);
    for (const char* ext : {".png", ".gif", ".webp", ".heic", ".heif", ".avif", ".jxl", ".dng", ".nef", ".cr3", ".tif", ".tiff"})
        EXPECT_TRUE(PhotoExtensions().Contains(ext)) << ext;
    const PluginRouting routing = InstalledPluginRouting();
    EXPECT_TRUE(routing.PluginTiff);
    EXPECT_FALSE(routing.PluginJpeg);
    EXPECT_FALSE(routing.PluginBmp);
    ASSERT_TRUE(DecodePhoto(lzw, ".tif", out, routing));
    EXPECT_EQ(QuadrantMismatch(out, QuadrantColours, 0).toStdString(), "");

    RemovePluginServices();
    EXPECT_EQ(PhotoExtensions().ExtensionCount(), ExtensionList::BuiltInCount);
    EXPECT_FALSE(InstalledPluginRouting().PluginTiff);
    EXPECT_FALSE(DecodePhoto(photos.file("lzw.tif"), ".tif", out, InstalledPluginRouting()));
}

class PluginPhotosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SettingsFile::Save(program.file("Kuvolia-ini.dat"), Settings{});
        ASSERT_TRUE(WriteHeif(photos.file("a.heic"), HeifCodec::Hevc));
        ASSERT_TRUE(WriteWebp(photos.file("b.webp"), false, false));
        ASSERT_TRUE(WritePng(photos.file("c.png"), PngKind::Rgb));
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        // The test program does not lie beside the plug-ins: start them from
        // the build folder as the installed program finds them beside itself.
        InstallPluginServices(form->State.ProgramFolder, BuildDir);
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = photos.path();
        BuildPhotoList(form->State);
    }
    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_F(PluginPhotosTest, HeicAndWebpPhotosOpenInTheStripAndTheView)
{
    ASSERT_EQ(form->State.PhotoCount, 3);
    form->Strip().DrawStrip(1, false);
    // Plug-in photos are made on the strip's workers, small ones too.
    ASSERT_TRUE(WaitUntil([&] {
        const auto& list = form->State.PhotoList;
        return list[1].ThumbLoaded && list[2].ThumbLoaded && list[3].ThumbLoaded;
    }));
    for (int i = 1; i <= 3; ++i) {
        const PhotoEntry& entry = form->State.PhotoList[i];
        SCOPED_TRACE(entry.Name.toStdString());
        EXPECT_TRUE(entry.ThumbLoaded);
        EXPECT_FALSE(entry.UnreadableMark);
        // Cell 4 shows photo 1; the thumbnail's top-left is red, its bottom-left blue.
        const Dib& cell = Control<DibView>(*form, QString("ThumbImg%1").arg(3 + i))->Picture();
        EXPECT_NEAR(cell.Row(15)[3 * 20 + 2], 220, 40);
        EXPECT_NEAR(cell.Row(45)[3 * 20 + 0], 210, 40);
    }
    for (int i = 1; i <= 2; ++i) {
        form->OpenPhoto(i);
        WaitForOpen(*form);
        SCOPED_TRACE(form->State.PhotoList[i].Name.toStdString());
        EXPECT_EQ(form->State.DisplayedPhoto, form->State.PhotoList[i].Name);
        EXPECT_FALSE(form->State.PhotoList[i].UnreadableMark);
        EXPECT_EQ(QuadrantMismatch(form->State.SourceImage, QuadrantColours, 40).toStdString(), "");
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

// A WebP whose EXIF chunk says the camera was turned right: upright in the
// strip and the view while the viewer follows the camera, as a JPEG is.
TEST_F(PluginPhotosTest, AWebpTurnedByTheCameraShowsUpright)
{
    QByteArray webp = ReadAll(photos.file("b.webp"));
    using namespace ExifTestBytes;
    const QByteArray block = ExifBuilder::Camera(Order::Intel, 6).App1Payload().mid(6);  // the TIFF header first
    char size[4];
    qToLittleEndian<quint32>(quint32(block.size()), size);
    webp += "EXIF" + QByteArray(size, 4) + block + (block.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    qToLittleEndian<quint32>(quint32(webp.size() - 8), size);
    webp.replace(4, 4, QByteArray(size, 4));
    photos.write("d.webp", webp);
    ASSERT_TRUE(form->State.FollowExifOrientation);
    BuildPhotoList(form->State);
    ASSERT_EQ(form->State.PhotoList[4].Name, "d.webp");
    form->Strip().DrawStrip(1, false);
    ASSERT_TRUE(WaitUntil([&] { return form->State.PhotoList[4].ThumbLoaded; }));
    // The thumbnail of the 64 x 48 photo (cell 7 shows photo 4) stands
    // upright: its top row is what was its left column (blue below red
    // becomes red to the right of blue).
    const Dib& cell = Control<DibView>(*form, QStringLiteral("ThumbImg7"))->Picture();
    const uint8_t* topLeft = cell.Row(8) + 3 * 30;
    const uint8_t* topRight = cell.Row(8) + 3 * 50;
    EXPECT_NEAR(topLeft[0], 210, 40) << "blue";
    EXPECT_NEAR(topRight[2], 220, 40) << "red";
    form->OpenPhoto(4);
    WaitForOpen(*form);
    EXPECT_EQ(form->State.DisplayedPhoto, "d.webp");
    EXPECT_EQ(form->State.PhotoRotation, 1);
    EXPECT_EQ(form->State.ImageWidth, FixtureHeight);
    EXPECT_EQ(form->State.ImageHeight, FixtureWidth);
}

// A DNG is shown by its preview; zoomed to 100 % and more, its sensor is
// developed on a worker and takes the preview's place while the window goes
// on; below 100 % the preview does.
TEST_F(PluginPhotosTest, ARawZoomedToAHundredPercentShowsItsWholeSensor)
{
    const QByteArray preview = JpegCodec::Encode(SyntheticPhoto(FixtureWidth, FixtureHeight, 5), 90);
    ASSERT_TRUE(WriteDngWithJpegPreview(photos.file("d.dng"), preview, FixtureWidth, FixtureHeight, 1, FixtureWidth,
                                        FixtureHeight));
    BuildPhotoList(form->State);
    ASSERT_EQ(form->State.PhotoList[4].Name, "d.dng");
    form->OpenPhoto(4);
    WaitForOpen(*form);
    ViewerState& s = form->State;
    ASSERT_EQ(s.DisplayedPhoto, "d.dng");
    const Dib shownPreview = s.SourceImage;
    EXPECT_FALSE(s.SourceIsWholeSensor);
    for (int press = 0; press < 12 && !(s.ZoomActive && s.ZoomPercent >= 100); ++press) {
        form->KeyDown(Qt::Key_B, Qt::NoModifier);
        if (s.ZoomActive && s.ZoomPercent < 100) {
            WaitUntil([] { return false; }, 100);
            EXPECT_FALSE(s.SourceIsWholeSensor) << "at " << s.ZoomPercent << " %";
        }
    }
    ASSERT_TRUE(s.ZoomActive && s.ZoomPercent >= 100);
    const int percent = s.ZoomPercent;
    ASSERT_TRUE(WaitUntil([&] { return s.SourceIsWholeSensor; }, 20000));
    EXPECT_EQ(s.SourceImage.Width(), FixtureWidth);
    EXPECT_EQ(s.SourceImage.Height(), FixtureHeight);
    EXPECT_FALSE(s.SourceImage == shownPreview);
    EXPECT_EQ(s.ZoomPercent, percent);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Stepping away and back shows the preview again.
    form->OpenPhoto(1);
    WaitForOpen(*form);
    form->OpenPhoto(4);
    WaitForOpen(*form);
    EXPECT_FALSE(s.SourceIsWholeSensor);
    EXPECT_TRUE(s.SourceImage == shownPreview);
}

TEST_F(PluginPhotosTest, ABrokenPluginPhotoIsTheReadError)
{
    photos.write("broken.webp", ReadAll(photos.file("b.webp")).left(40));
    BuildPhotoList(form->State);
    ASSERT_EQ(form->State.PhotoList[2].Name, "b.webp");
    ASSERT_EQ(form->State.PhotoList[3].Name, "broken.webp");
    form->OpenPhoto(3);
    WaitForOpen(*form);
    EXPECT_TRUE(form->State.PhotoList[3].UnreadableMark);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], ReadErrorLines("broken.webp"));
}

class RecordingLauncher : public Launcher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started << program + ' ' + arguments.join(' ');
        return true;
    }
    bool OpenWithDefault(const QString& path) override
    {
        opened << path;
        return opens;
    }
    QStringList started, opened;
    bool opens = true;  // false: the desktop has no program for it
};

QString Cell(const TSusieForm& form, int row, int column)
{
    const QTableWidgetItem* item = form.PluginGrid->item(row, column);
    return item ? item->text() : QString();
}

TEST(SusieForm, ListsThePluginsWithEmptyRowsBelow)
{
    TempFolder program;
    RecordingLauncher launcher;
    const TSusieForm empty({}, program.path(), launcher);
    EXPECT_EQ(empty.windowTitle(), "「Susieプラグイン」の設定");
    // The header row and 14 empty rows.
    EXPECT_FALSE(empty.PluginGrid->horizontalHeader()->isHidden());
    EXPECT_EQ(empty.PluginGrid->rowCount(), 14);
    EXPECT_TRUE(Cell(empty, 0, 0).isEmpty());
    const QStringList headers = {"ファイル名", "説明", "拡張子", "ファイルタイプ"};
    const int widths[] = {70, 299, 80, 160};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(empty.PluginGrid->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(empty.PluginGrid->columnWidth(c), widths[c]);
    }

    QList<SpiDescription> plugins;
    for (int i = 0; i < 13; ++i)
        plugins << SpiDescription{QStringLiteral("/opt/spi/p%1.spi").arg(i), QStringLiteral("Plug-in %1").arg(i),
                                  {QStringLiteral("*.x%1;*.y%1").arg(i), "*.z"}, {QStringLiteral("X%1").arg(i), "Z"}};
    const TSusieForm full(plugins, program.path(), launcher);
    EXPECT_EQ(full.PluginGrid->rowCount(), 15);
    EXPECT_EQ(QStringList({Cell(full, 12, 0), Cell(full, 12, 1), Cell(full, 12, 2), Cell(full, 12, 3)}),
              QStringList({"p12.spi", "Plug-in 12", "*.x12;*.y12", "X12"}));
    EXPECT_TRUE(Cell(full, 13, 0).isEmpty());
}

TEST(SusieForm, ButtonsOpenTheProgramFolderAfterAskingAndThePluginPage)
{
    TempFolder program;
    program.write("Plugin.html", "<html></html>");
    RecordingLauncher launcher;
    ScriptedDialogs dialogs;
    TSusieForm form({}, program.path(), launcher);

    dialogs.answers = {2};
    form.FolderBtn->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].size(), 6);
    EXPECT_EQ(dialogs.shown[0][0], "「Kuvolia」フォルダを開きます。");
    EXPECT_EQ(dialogs.shown[0][3], "");
    EXPECT_TRUE(launcher.opened.isEmpty());

    dialogs.answers = {1};
    form.FolderBtn->click();
    EXPECT_EQ(launcher.opened, QStringList({program.path() + '/'}));

    form.HomePageBtn->click();
    EXPECT_EQ(launcher.opened.value(1), program.file("Plugin.html"));
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_EQ(dialogs.shown.size(), 2) << "nothing said when they open";

    // No file manager, no browser: each button says so.
    launcher.opens = false;
    dialogs.answers = {1};
    form.FolderBtn->click();
    form.HomePageBtn->click();
    ASSERT_EQ(dialogs.shown.size(), 5);
    EXPECT_EQ(dialogs.shown[3], QStringList({"フォルダを開けませんでした。", program.path() + '/'}));
    EXPECT_EQ(dialogs.shown[4], QStringList({"ページを開けませんでした。", program.file("Plugin.html")}));
}

}  // namespace
