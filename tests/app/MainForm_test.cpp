/*
 * Drives the main window end to end and checks what it writes to the settings file, which messages
 * it shows, which menu items are checked and where its view and panels sit. The fixture points the
 * program, home, config and runtime folders at fresh temporary folders, so each test starts as its
 * own run. Start returns only after startup is done and the first-run flag is cleared. Tests
 * either store settings with SettingsFile::Save before Start and read them back from the window,
 * or set State fields and call ApplyWindowSize to lay the window out again.
 */
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanel.h"
#include "kvo/KvoFile.h"
#include "platform/TextFile.h"
#include "platform/forms/DibView.h"
#include "platform/forms/PanelControls.h"
#include "support/CaptionProbe.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A main window on its own program folder, home and runtime folders.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set in SetUp, so every TMainForm built later sees these folders; a test may replace one
        // before Start, as the /proc test does with the program folder.
        qputenv("KUVOLIA_PROGRAM_FOLDER", program.path().toUtf8());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file(".config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // Only the desktop exists: it becomes photo folder 1 of a first run.
        QDir().mkpath(home.file("Desktop"));
    }

    // Every test that needs a window goes through here, so each one sees the window after startup
    // has finished rather than halfway through it.
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->show();
        // Past the first activation and the paint that follows it.
        EXPECT_TRUE(WaitUntil([&] { return form->State.StartupDone && !form->State.FirstRun; }));
        // Handles the paint queued after the first activation before the caller inspects geometry
        // or pixels.
        QApplication::processEvents();
        return form;
    }

    QStringList SettingsLines() const { return TextFile::ReadLines(program.file("Kuvolia-ini.dat")); }

    TempFolder program, home, runtime;
    // Records each message shown as a list of text lines, in order, so tests can count and read
    // them.
    ScriptedDialogs dialogs;
};

// Looks the menu action up by its object name and reports its check mark.
bool Checked(TMainForm& f, const char* name) { return f.MenuItem(QLatin1String(name))->isChecked(); }

}  // namespace

TEST_F(MainFormTest, FirstRunWritesSettingsShowsWelcomeAndChecksStartModes)
{
    auto form = Start();
    // A first run creates the Temp folder and the three numbered thumbnail folders under the
    // program folder.
    EXPECT_TRUE(QDir(program.file("Temp")).exists());
    for (const char* sub : {"01", "02", "03"}) EXPECT_TRUE(QDir(program.file(QString("Thumbnail/") + sub)).exists());

    const QStringList lines = SettingsLines();
    // Asserted rather than expected, so the indexing below stays inside the list.
    ASSERT_EQ(lines.size(), 54);
    // Neither pictures nor documents folder exists: photo folder 1 is the desktop.
    EXPECT_EQ(lines[2], QDir::cleanPath(home.file("Desktop")));
    EXPECT_EQ(lines[31], "000000");

    ASSERT_FALSE(dialogs.shown.isEmpty());
    // The welcome is one message of 12 lines; only the first and last are compared.
    EXPECT_EQ(dialogs.shown[0].size(), 12);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("こんにちは。"));
    EXPECT_EQ(dialogs.shown[0][11], QStringLiteral("写真をより楽しんでいただけたら幸いです。"));

    // The modes a first run starts in, each reported by name when its item is unchecked.
    for (const char* item : {"Size800Menu", "NoPanoramicMenu", "FNameMenu", "NarabiLeftMenu",
                             "KougashitsuMenu", "GChromaMenu", "SPChuuMenu", "HistgramHandMenu",
                             "CommentOkMenu", "CommentShitaMenu"})
        EXPECT_TRUE(Checked(*form, item)) << item;
    // The 800 layout places the view at x 214, below the bars at y 71, inside a 1016x673 client
    // area.
    EXPECT_EQ((&form->View())->geometry(), QRect(214, 71, 800, 600));
    EXPECT_EQ(Control<QWidget>(*form, "Client")->size(), QSize(1016, 673));
    EXPECT_EQ(Control<QLabel>(*form, "JoutaiLbl")->text(), QStringLiteral("【写真未表示】"));
    EXPECT_EQ(Control<QLabel>(*form, "KoukaLbl")->text(), QStringLiteral("クローム"));
    EXPECT_EQ(Control<QLabel>(*form, "SharpLbl")->text(), QStringLiteral(" 普通"));
    EXPECT_EQ(Control<QLabel>(*form, "GashitsuModeLbl")->text(), QStringLiteral("【高画質】"));
    EXPECT_EQ(form->State.CurrentFolder, lines[2]);
    // Row 300, pixel 400: three bytes per pixel, so byte 1200 is its first channel, 128 for the
    // grey empty view.
    EXPECT_EQ((&form->View())->Picture().Row(300)[3 * 400], 128);  // grey view
}

TEST_F(MainFormTest, WelcomeIsShownOnlyOnTheVeryFirstRun)
{
    // Destroying the first window leaves its settings file behind, so the second Start is no
    // longer a first run.
    Start().reset();
    dialogs.shown.clear();
    auto second = Start();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A program folder that takes no files (/proc refuses them even to root):
// the welcome is followed by one message that names the settings file.
TEST_F(MainFormTest, SettingsThatCannotBeWrittenAreReportedOnceAtStart)
{
    // Replaces the value from SetUp before the window is built; files cannot be created under
    // /proc.
    qputenv("KUVOLIA_PROGRAM_FOLDER", "/proc/kuvolia-settings-test");
    auto form = Start();
    // Waited for, because the failure message may arrive after Start returns.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("こんにちは。"));
    EXPECT_EQ(dialogs.shown[1][0], QStringLiteral("設定ファイルを保存できませんでした。"));
    EXPECT_EQ(dialogs.shown[1][1], QStringLiteral("/proc/kuvolia-settings-test/Kuvolia-ini.dat"));
    // A second save that also fails must not raise another message: the count stays at 2.
    form->SaveSettings();
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(MainFormTest, StoredModesComeBackAsCheckMarksAndLabels)
{
    Settings s;
    s.SortOrder = 3;
    s.StripDirection = -1;
    s.QualityMode = 1;
    s.GlobalEffect = 2;
    s.GlobalSharpness = 5;  // not a level: none
    s.HistogramAuto = 1;
    s.CommentDisplay = 0;
    s.CommentPosition = 9;  // out of range: below
    s.WindowSizeMode = 1;
    // The window must read these values at start; the save itself has to succeed first.
    ASSERT_TRUE(SettingsFile::Save(program.file("Kuvolia-ini.dat"), s));
    auto form = Start();
    for (const char* item : {"ExifMenu", "NarabiRightMenu", "KousokuMenu", "GSepiaMenu", "SPNashiMenu",
                             "HistgramAutoMenu", "CommentNoneMenu", "CommentShitaMenu", "Size480Menu"})
        EXPECT_TRUE(Checked(*form, item)) << item;
    EXPECT_EQ(Control<QLabel>(*form, "NarabikaeLbl")->text(), QStringLiteral("Ｒ"));
    // With the right-hand direction the label sits 14 pixels from the right edge of the folder
    // label panel.
    EXPECT_EQ(Control<QLabel>(*form, "NarabikaeLbl")->x(), Control<QWidget>(*form, "FolderLblPnl")->width() - 14);
    EXPECT_EQ(Control<QLabel>(*form, "SharpLbl")->text(), QStringLiteral(" なし"));
    EXPECT_EQ(Control<QLabel>(*form, "GashitsuModeLbl")->text(), QStringLiteral("【高速】"));
    // Sharpness "none" is drawn in grey.
    EXPECT_EQ(Control<QLabel>(*form, "SharpLbl")->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ((&form->View())->geometry(), QRect(149, 71, 480, 360));
}

TEST_F(MainFormTest, LayoutClassesPlaceTheViewAndPanels)
{
    struct Case {
        int mode, w, h;
        QRect view;
        QSize client;
        bool qualityShown;
        QString openCaption;
    };
    // Mode 4 takes its view size from CustomViewWidth and CustomViewHeight and picks the layout
    // class from it: 500x400 gets the 640 layout's left edge 149 and client 791x553, while
    // 1000x500 gets the 1024 layout's left edge 214 and client 1240x841.
    const Case cases[] = {
        {1, 0, 0, {149, 71, 480, 360}, {791, 433}, true, QStringLiteral("上記以外")},
        {2, 0, 0, {149, 71, 640, 480}, {791, 553}, false, QStringLiteral("上記以外")},
        {3, 0, 0, {214, 71, 800, 600}, {1016, 673}, true, QStringLiteral("上記以外から")},
        {8, 0, 0, {214, 71, 1024, 768}, {1240, 841}, true, QStringLiteral("上記以外から")},
        {4, 500, 400, {149, 71, 500, 400}, {791, 553}, false, QStringLiteral("上記以外")},
        {4, 1000, 500, {214, 71, 1000, 500}, {1240, 841}, true, QStringLiteral("上記以外から")},
    };
    auto form = Start();
    for (const Case& c : cases) {
        // State is set directly, with no menu involved; ApplyWindowSize alone must re-lay the
        // window.
        form->State.WindowSizeMode = uint8_t(c.mode);
        form->State.CustomViewWidth = c.w;
        form->State.CustomViewHeight = c.h;
        form->ApplyWindowSize();
        EXPECT_EQ((&form->View())->geometry(), c.view) << c.mode;
        // The view's picture buffer is resized to the new view width, not only the widget.
        EXPECT_EQ((&form->View())->Picture().Width(), c.view.width()) << c.mode;
        EXPECT_EQ(Control<QWidget>(*form, "Client")->size(), c.client) << c.mode;
        EXPECT_EQ(Control<QWidget>(*form, "GashitsuPnl")->isVisibleTo(form.get()), c.qualityShown) << c.mode;
        EXPECT_EQ(Control<QPushButton>(*form, "OpenBtn")->text(), c.openCaption) << c.mode;
        const bool arbitrary = c.mode == 4;
        // Only mode 4 names its size in the item, as 任意（500x400）; every other mode shows the plain
        // caption.
        EXPECT_EQ(form->MenuItem("SizeNiniMenu")->text(),
                  arbitrary ? QString("任意（%1x%2）").arg(c.w).arg(c.h) : QStringLiteral("任意の大きさ"));
    }
    // The 640 layout shows the one-letter quality mark in the histogram caption.
    form->State.WindowSizeMode = 2;
    form->ApplyWindowSize();
    // The one-letter mark sits at x 129 in the histogram caption.
    EXPECT_EQ(Control<QLabel>(*form, "GashitsuModeSLbl")->text(), "Q");
    EXPECT_EQ(Control<QLabel>(*form, "GashitsuModeSLbl")->x(), 129);
}

TEST_F(MainFormTest, SizeMenuSavesAndLaysOut)
{
    auto form = Start();
    form->MenuItem("Size1024Menu")->trigger();
    EXPECT_EQ((&form->View())->geometry(), QRect(214, 71, 1024, 768));
    // The 1024 item stores mode 8, the number the layout table uses for that size.
    EXPECT_EQ(SettingsLines()[6], "8");
    // The pop-up menu carries the same edit commands as the menu bar.
    EXPECT_EQ(form->MenuItem("TurnLeftMenu")->text(), form->MenuItem("N7")->text());
    EXPECT_EQ(form->MenuItem("HenshuSaveMenu")->text(), form->MenuItem("N16")->text());
}

TEST_F(MainFormTest, ASecondInstanceOpensOffsetAndLeavesSettingsAlone)
{
    Settings s;
    s.WindowLeft = 40;
    s.WindowTop = 30;
    ASSERT_TRUE(SettingsFile::Save(program.file("Kuvolia-ini.dat"), s));
    const QByteArray before = ReadAll(program.file("Kuvolia-ini.dat"));
    InstanceLock first;
    // The test holds the instance lock itself, so the window it starts sees another instance
    // already running.
    ASSERT_FALSE(first.OtherInstanceRunning());  // takes the lock
    auto form = Start();
    // Opened 32 pixels right and down from the stored 40,30.
    EXPECT_EQ(form->State.WindowLeft, 72);
    EXPECT_EQ(form->State.WindowTop, 62);
    // A second instance leaves the settings file byte for byte as it was.
    EXPECT_EQ(ReadAll(program.file("Kuvolia-ini.dat")), before);
}

TEST_F(MainFormTest, VersionAndHelpTexts)
{
    auto form = Start();
    dialogs.shown.clear();
    form->MenuItem("VerMnu")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], QStringLiteral("「Kuvolia」ver1.00"));

    // The help file is stored as CP932 with CRLF line ends; the memo shows it decoded, with a
    // plain newline.
    program.write("Kvodat/Keybord.txt", TextFile::EncodeCp932(QStringLiteral("操作表\r\n")));
    form->MenuItem("KeybordMenu")->trigger();
    EXPECT_TRUE(form->HelpForm()->isVisible());
    EXPECT_EQ(form->HelpForm()->HelpLbl->text(), QStringLiteral("◎キーボードでの操作一覧"));
    EXPECT_EQ(form->HelpForm()->HelpMem->toPlainText(), QStringLiteral("操作表\n"));
    // The table's columns line up only in a monospaced font: a half-width
    // space is as wide as a digit, and two of them as wide as a kanji.
    const QFontMetrics metrics(form->HelpForm()->HelpMem->font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("  ")), metrics.horizontalAdvance(QStringLiteral("F1")));
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("  ")), metrics.horizontalAdvance(QStringLiteral("表")));

    // Choosing the first-time help again keeps the reader's place.
    program.write("Kvodat/Hajimete.txt", QString("line\r\n").repeated(300).toUtf8());
    form->MenuItem("HajimeteMenu")->trigger();
    auto* bar = form->HelpForm()->HelpMem->verticalScrollBar();
    bar->setValue(100);
    form->MenuItem("HajimeteMenu")->trigger();
    // The second choice of the same help leaves the scroll bar at 100 rather than returning to the
    // top.
    EXPECT_EQ(bar->value(), 100);
}

TEST_F(MainFormTest, ClosingSavesThePositionAndEmptiesTemp)
{
    auto form = Start();
    // A file one folder deep, so emptying Temp must also remove subfolders.
    program.write("Temp/x/member.jpg", "x");
    form->move(50, 60);
    QApplication::processEvents();
    form->close();
    EXPECT_TRUE(QDir(program.file("Temp")).isEmpty());
    const QStringList lines = SettingsLines();
    // The saved position is the frame's top-left corner after the move, not the requested 50,60.
    EXPECT_EQ(lines[0], QString::number(form->frameGeometry().left()));
    EXPECT_EQ(lines[1], QString::number(form->frameGeometry().top()));
}

namespace {

// Where a label's text is painted, in its parent's coordinates.
QRect PaintedText(const QLabel* label)
{
    // Worked example: a label at x 10 and 100 wide with 40 pixels of text starts its text at 70
    // when right-aligned (right 109 + 1 - 40) and at 40 when centred (10 + 60 / 2).
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    const QRect g = label->geometry();
    int left = g.left();
    if (label->alignment() & Qt::AlignRight) left = g.right() + 1 - advance;
    else if (label->alignment() & Qt::AlignHCenter) left = g.left() + (g.width() - advance) / 2;
    // The line's ink, not its whole box: the two folder lines touch by design.
    return QRect(left, g.top() + 2, advance, g.height() - 4);
}

}  // namespace

// The layouts were drawn for narrower glyphs than the CJK fonts here have:
// in every class each caption fits its control, the captions of a panel
// do not overprint one another, and every menu is on the bar.
TEST_F(MainFormTest, EveryCaptionFitsInEveryLayout)
{
    TempFolder photos;
    // A 3000x2000 photo with camera Exif, so the size, time and extension labels all get text.
    ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file("IMG_0001.JPG"), SyntheticPhoto(3000, 2000), 80,
                                        ExifBuilder::Camera().App1Payload()));
    // Its companion: the longest extension label, "JPG.kvo".
    ASSERT_TRUE(TextFile::WriteLines(photos.file("IMG_0001_JPG.kvo"), KvoLines(KvoState{})));
    auto form = Start();
    form->State.CurrentFolder = photos.path();
    BuildPhotoList(form->State);
    // Photo and companion count as one entry.
    ASSERT_EQ(form->State.PhotoCount, 1);  // the companion stands in for its photo
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    WaitForOpen(*form);
    // The label shows the companion's extension, the longest text it can hold.
    ASSERT_EQ(Control<QLabel>(*form, "ExtNameLbl")->text(), "JPG.kvo");
    ASSERT_EQ(Control<QLabel>(*form, "SizeLbl")->text(), "3000x2000");
    ASSERT_FALSE(Control<QLabel>(*form, "TimeLbl")->text().isEmpty());
    EXPECT_EQ(Control<QPushButton>(*form, "TurnLeftBtn")->text(), "左回");
    EXPECT_EQ(Control<QPushButton>(*form, "TurnRightBtn")->text(), "右回");

    // Each fixed layout class is checked in turn, with the same photo on view.
    for (int mode : {1, 2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "size mode " << mode);
        form->State.WindowSizeMode = uint8_t(mode);
        form->ApplyWindowSize();
        QApplication::processEvents();

        QMenuBar* bar = form->menuBar();
        // Each menu title must end inside the bar, so no menu is pushed off it.
        for (QAction* item : bar->actions())
            EXPECT_LT(bar->actionGeometry(item).right(), bar->width()) << item->text().toStdString();

        // Keyed by parent, so a caption is compared only with captions on the same panel.
        QMultiHash<QWidget*, QRect> painted;  // per parent
        for (QWidget* w : form->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QPushButton*>(w);
            const QString text = label ? label->text() : button ? button->text() : QString();
            // Empty, hidden and top-level widgets have no caption to place.
            if (text.trimmed().isEmpty() || !w->isVisibleTo(form.get()) || !w->parentWidget()) continue;
            // Controls a narrow panel cuts off on purpose lie wholly outside it.
            if (!w->parentWidget()->rect().contains(w->geometry())) continue;
            const std::string what = w->objectName().toStdString() + " \"" + text.toStdString() + "\"";
            EXPECT_TRUE(PanelControls::CaptionFits(w)) << what;
            // The ink of the caption, centred, stays inside the control.
            EXPECT_LE(w->fontMetrics().tightBoundingRect(text).height(), w->height()) << what;
            if (!label) continue;
            const QRect rect = PaintedText(label);
            // Each label is checked against the labels of its panel seen so far, then added, so
            // every pair is compared once.
            for (const QRect& other : painted.values(w->parentWidget()))
                EXPECT_FALSE(rect.intersects(other)) << what << " overprints another caption";
            painted.insert(w->parentWidget(), rect);
        }
        // Each text CutCaptions returns is reported as a separate failure.
        for (const std::string& cut : CaptionProbe::CutCaptions(form.get())) ADD_FAILURE() << cut;
    }
}
