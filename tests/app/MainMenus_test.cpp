// The sort, quality, effect, sharpness and histogram menu items as a user
// clicks them: what the strip, the labels and the check marks show after.
#include "app/MenuChoices.h"
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanel.h"
#include "platform/TextFile.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QAction>
#include <QColorSpace>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int Photos = 12;

class MainMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        // p01 is the newest file: the date order is the name order reversed.
        const QDateTime newest(QDate(2026, 5, 1), QTime(12, 0));
        for (int i = 1; i <= Photos; ++i) {
            Dib d(160, 120);
            d.Fill(uint8_t(i * 20), 100, 50);  // blue, green, red: red tells the photo
            const QString path = photos.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0')));
            ASSERT_TRUE(JpegCodec::EncodeToFile(path, d, 90));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(newest.addSecs(-60 * i), QFileDevice::FileModificationTime);
        }
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = photos.path();
        BuildPhotoList(form->State);
        form->State.CurrentPhoto = 3;
        form->Strip().DrawStrip(1, false);
    }

    void Click(const char* item) { form->MenuItem(QLatin1String(item))->trigger(); }
    bool Checked(const char* item) const { return form->MenuItem(QLatin1String(item))->isChecked(); }

    // Every cell shows the photo the list puts there, or grey.
    void ExpectStripMatchesList() const
    {
        const ViewerState& s = form->State;
        for (int cell = 1; cell <= Strip::CellCount; ++cell) {
            const Dib& picture = Control<DibView>(*form, QString("ThumbImg%1").arg(cell))->Picture();
            const uint8_t* pixel = picture.Row(30) + 3 * 40;
            const int p = Strip::CellEntry(s.CurrentPhoto, cell, s.StripDirection);
            if (p < 1 || p > s.PhotoCount) {
                EXPECT_EQ(pixel[1], 128) << "cell " << cell << " should be grey";
                continue;
            }
            const int number = s.PhotoList[p].Name.mid(1, 2).toInt();
            EXPECT_NEAR(pixel[2], number * 20, 12) << "cell " << cell << " should show "
                                                   << s.PhotoList[p].Name.toStdString();
        }
    }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(MainMenusTest, EverySortItemAndDirectionRedrawsTheStripInTheNewOrder)
{
    struct Case {
        const char* item;
        const char* firstName;  // the list's first entry afterwards
        const char* label;      // NarabikaeLbl
    };
    const Case cases[] = {
        {"TimeMenu", "p12.jpg", "Ｌ"},   {"NarabiRightMenu", "p01.jpg", "Ｒ"},
        {"FNameMenu", "p12.jpg", "Ｒ"},  {"NarabiLeftMenu", "p01.jpg", "Ｌ"},
        {"ExifMenu", "p01.jpg", "Ｌ"},   // no Exif dates: the file names decide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Click(c.item);
        EXPECT_TRUE(Checked(c.item));
        EXPECT_EQ(form->State.PhotoList[1].Name, c.firstName);
        EXPECT_EQ(Control<QLabel>(*form, "NarabikaeLbl")->text(), QString::fromUtf8(c.label));
        ExpectStripMatchesList();
    }
    // The direction label is a sort item too.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Control<QLabel>(*form, "NarabikaeLbl"), &press);
    EXPECT_TRUE(Checked("NarabiRightMenu"));
    EXPECT_EQ(form->State.StripDirection, -1);
    ExpectStripMatchesList();
    // And a click on a cell opens the photo it shows.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(40, 30), QPointF(40, 30), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(40, 30), QPointF(40, 30), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    const int cell = 2;
    const int shown = Strip::CellEntry(form->State.CurrentPhoto, cell, form->State.StripDirection);
    const QString expected = form->State.PhotoList[shown].Name;
    QApplication::sendEvent(Control<DibView>(*form, "ThumbImg2"), &down);
    QApplication::sendEvent(Control<DibView>(*form, "ThumbImg2"), &up);
    WaitForOpen(*form);
    EXPECT_EQ(form->State.DisplayedPhoto, expected);
}

TEST_F(MainMenusTest, QualityEffectAndSharpnessItemsShowInTheLabelsAndChecks)
{
    form->show();
    struct Case {
        const char* item;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"KousokuMenu", "GashitsuModeLbl", "【高速】"},
        {"KougashitsuMenu", "GashitsuModeLbl", "【高画質】"},
        {"GSepiaMenu", "KoukaLbl", "セピア"},
        {"GNormalMenu", "KoukaLbl", "ノーマル"},
        {"SPNashiMenu", "SharpLbl", " なし"},
        {"SPYowameMenu", "SharpLbl", " 弱め"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Click(c.item);
        EXPECT_TRUE(Checked(c.item));
        EXPECT_EQ(Control<QLabel>(*form, c.label)->text(), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
    const QStringList saved = TextFile::ReadLines(program.file("Kuvolia-ini.dat"));
    EXPECT_EQ(form->State.GlobalSharpness, 16);
    EXPECT_EQ(form->State.GlobalEffect, 0);
    EXPECT_EQ(form->State.QualityMode, 0);
    EXPECT_FALSE(saved.isEmpty());
}

TEST_F(MainMenusTest, HistogramItemsDrawTheChartOrWaitForAClick)
{
    form->show();
    form->OpenPhoto(3);
    WaitForOpen(*form);
    ASSERT_EQ(form->State.DisplayedPhoto, "p03.jpg");
    DibView* chart = Control<DibView>(*form, "HistgramImg");
    auto chartIsBlack = [chart] {
        const Dib& d = chart->Picture();
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < 3 * d.Width(); ++x)
                if (d.Row(y)[x] != 0) return false;
        return true;
    };
    ASSERT_TRUE(chartIsBlack());  // by hand: nothing until a click

    Click("HistgramAutoMenu");
    EXPECT_TRUE(Checked("HistgramAutoMenu"));
    EXPECT_FALSE(chartIsBlack());

    Click("HistgramHandMenu");
    EXPECT_TRUE(Checked("HistgramHandMenu"));
    form->OpenPhoto(4);
    WaitForOpen(*form);
    EXPECT_TRUE(chartIsBlack());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    EXPECT_FALSE(chartIsBlack());
}

TEST_F(MainMenusTest, ResetAllEditsInZoomModeShowsTheWholePhotoAgain)
{
    form->show();
    form->OpenPhoto(3);
    WaitForOpen(*form);
    form->KeyDown(Qt::Key_B, Qt::NoModifier);
    ASSERT_TRUE(form->State.ZoomActive);
    Click("N15");
    EXPECT_FALSE(form->State.ZoomActive);
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【全体を表示中】"));
}

// A radio item shows the mode as it is: clicking one whose command refuses,
// is cancelled or is not there yet leaves the mark where the mode is.
TEST_F(MainMenusTest, RadioItemsAreCheckedByTheirCommandNeverByTheClickAlone)
{
    using namespace MenuChoices;
    struct Group {
        std::span<const MenuChoice> items;
        std::function<int()> value;
        CommandId fallback;
    };
    const ViewerState& s = form->State;
    const Group groups[] = {
        {Size, [&] { return int(s.WindowSizeMode); }, CommandId::SizeNiniMenu},
        {Panorama, [&] { return int(s.PanoramaMode); }, CommandId::NoPanoramicMenu},
        {Quality, [&] { return int(s.QualityMode); }, CommandId::KougashitsuMenu},
        {Effect, [&] { return int(s.GlobalEffect); }, CommandId::GNormalMenu},
        {CommentShown, [&] { return int(s.CommentDisplay); }, CommandId::CommentNoneMenu},
        {CommentPosition, [&] { return int(s.CommentPosition); }, CommandId::CommentShitaMenu},
    };
    dialogs.answers.assign(100, 2);  // every question of a command answered no
    for (const Group& group : groups) {
        for (const MenuChoice& clicked : group.items) {
            Click(SpecOf(clicked.Id).Name);
            const CommandId expected = ItemFor(group.items, group.value(), group.fallback);
            for (const MenuChoice& item : group.items)
                EXPECT_EQ(Checked(SpecOf(item.Id).Name), item.Id == expected)
                    << "after " << SpecOf(clicked.Id).Name << ": " << SpecOf(item.Id).Name;
        }
    }
    // The arbitrary size cancelled: the size item stays on the size in use.
    Click("Size800Menu");
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    Click("SizeNiniMenu");
    EXPECT_EQ(s.WindowSizeMode, 3);
    EXPECT_TRUE(Checked("Size800Menu"));
    EXPECT_FALSE(Checked("SizeNiniMenu"));
}

TEST_F(MainMenusTest, TheGlobalSharpnessExplanationIsShown)
{
    Click("SPSetsumeiMenu");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].size(), 8);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("「全シャープネス」の設定は、全ての写真"));
}

// F5 with no photo on view says what it is for and still reads the folder
// again, so a photo added meanwhile appears in the strip.
TEST_F(MainMenusTest, RefreshWithoutAPhotoExplainsAndRebuildsTheList)
{
    ASSERT_FALSE(form->State.PhotoDisplayed());
    Dib d(160, 120);
    d.Fill(0, 100, 50);
    ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file("p13.jpg"), d, 90));
    form->KeyDown(Qt::Key_F5, Qt::NoModifier);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("このメニューは、現在表示されている写真の"));
    EXPECT_EQ(form->State.PhotoCount, Photos + 1);
}

TEST_F(MainMenusTest, ADoubleClickOnThePhotoZoomsInThere)
{
    form->show();
    form->OpenPhoto(3);
    WaitForOpen(*form);
    ASSERT_FALSE(form->State.ZoomActive);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(400, 300), QPointF(400, 300), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form->View(), &twice);
    EXPECT_TRUE(form->State.ZoomActive);
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【ズームモード】"));
}

TEST_F(MainMenusTest, ExifOrientationItemIsOnByDefaultAndKeptInItsOwnFile)
{
    const QString own = program.file("Kuvolia-opt.dat");
    form->show();  // the check marks follow the state from the first show on
    EXPECT_TRUE(Checked("ExifKaitenMenu"));
    EXPECT_EQ(form->MenuItem("ExifKaitenMenu")->text(), QStringLiteral("Exifの回転情報に従う"));
    Click("ExifKaitenMenu");
    EXPECT_FALSE(form->State.FollowExifOrientation);
    EXPECT_FALSE(Checked("ExifKaitenMenu"));
    EXPECT_EQ(ReadAll(own), QByteArray("ExifOrientation=0\r\nColourManagement=1\r\n"));
    EXPECT_EQ(TextFile::ReadLines(program.file("Kuvolia-ini.dat")).size(), Settings::LineCount)
        << "the shared settings file keeps its layout";

    // The next start reads it back.
    form.reset();
    form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
    form->show();
    EXPECT_FALSE(form->State.FollowExifOrientation);
    EXPECT_FALSE(Checked("ExifKaitenMenu"));
    Click("ExifKaitenMenu");
    EXPECT_EQ(ReadAll(own), QByteArray("ExifOrientation=1\r\nColourManagement=1\r\n"));
}

// A photo with an Adobe RGB profile is shown converted; the setting turns
// that off for the photo on view at once, and the choice is kept.
TEST_F(MainMenusTest, ColourManagementItemConvertsTheTaggedPhotoOnView)
{
    Dib d(160, 120);
    d.Fill(30, 160, 200);
    const QString plainPath = photos.file("p00.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(plainPath, d, 95));
    Dib plain;
    ASSERT_TRUE(JpegCodec::Decode(plainPath, plain));
    photos.write("p00.jpg", WithIccProfile(ReadAll(plainPath), QColorSpace(QColorSpace::AdobeRgb).iccProfile()));
    BuildPhotoList(form->State);
    ASSERT_EQ(form->State.PhotoList[1].Name, "p00.jpg");

    form->show();
    EXPECT_TRUE(Checked("ColourMenu"));
    EXPECT_EQ(form->MenuItem("ColourMenu")->text(), QStringLiteral("カラーマネジメント（埋め込みプロファイルを使う）"));
    form->OpenPhoto(1);
    WaitForOpen(*form);
    EXPECT_FALSE(form->State.SourceImage == plain) << "converted from Adobe RGB";
    Click("ColourMenu");
    EXPECT_FALSE(Checked("ColourMenu"));
    EXPECT_TRUE(form->State.SourceImage == plain) << "as stored";
    EXPECT_EQ(ReadAll(program.file("Kuvolia-opt.dat")), QByteArray("ExifOrientation=1\r\nColourManagement=0\r\n"));
    Click("ColourMenu");
    EXPECT_FALSE(form->State.SourceImage == plain);
}

// The whole table against the window: every command is handled, every menu
// item the table names is in the window, and every plain item of the
// window's menus runs a command. An item or a command dropped in a later
// change would otherwise do nothing when clicked.
TEST_F(MainMenusTest, EveryCommandIsHandledAndEveryMenuItemRunsOne)
{
    int tableItems = 0;
    for (const CommandSpec& spec : AllCommands()) {
        EXPECT_TRUE(form->Handles(spec.Id)) << spec.Name << " has no handler";
        for (const char* menu : spec.Menus) {
            const QAction* action = form->MenuItem(QLatin1String(menu));
            EXPECT_NE(action, nullptr) << menu << " of " << spec.Name;
            if (action && !action->menu()) ++tableItems;
        }
    }
    int items = 0;
    for (QAction* action : form->findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu() || action->objectName().isEmpty()) continue;
        if (form->MenuItem(action->objectName()) != action) continue;  // not a menu item
        ++items;
        EXPECT_TRUE(CommandOfMenu(action->objectName()).has_value())
            << action->objectName().toStdString() << " runs no command";
    }
    EXPECT_EQ(items, tableItems);
    EXPECT_GE(items, 100);
}
