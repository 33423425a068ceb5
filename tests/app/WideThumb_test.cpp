// The wide thumbnail window over a folder of 50 photos: its cells continue
// the strip's, its page buttons stop where the last photo fills the last
// row, a click opens exactly the photo shown, and C, Escape and the main
// window close it.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "folders/PhotoList.h"
#include "platform/forms/DibView.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"
#include "thumbnails/Strip.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "thumbnails/forms/WideThumb.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Fifty photos are enough that a page step from photo 1 runs past the end and has to stop short;
// see the paging checks below.
constexpr int Photos = 50;

// Before each test the fixture writes the photos, starts the main window, waits for it, and lists
// the folder left to right with photo 1 current.
class WideThumbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        for (int i = 1; i <= Photos; ++i) {
            // Each photo gets its own first Fill value, 5 to 250 in steps of 5, which stays within
            // a byte, so the cell check below can tell one photo's thumbnail from another's.
            Dib d(64, 48);
            d.Fill(uint8_t(i * 5), 100, 50);
            // Names are padded to two digits (p01.jpg to p50.jpg), which are the names the tests
            // below expect.
            ASSERT_TRUE(JpegCodec::EncodeToFile(photos.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))), d, 90));
        }
        // Only the program name is passed, so no photo is opened at start.
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        form->show();
        ASSERT_TRUE(WaitUntil([&] { return form->State.StartupDone; }));
        List(1);
    }

    // Rebuilds the photo list for the given direction (1 or -1), makes entry 1 current and redraws
    // the strip, so each test starts from the same frame.
    void List(int stripDirection)
    {
        form->State.PhotoFolderNo = 0;
        form->State.CurrentFolder = photos.path();
        form->State.StripDirection = stripDirection;
        BuildPhotoList(form->State);
        // PhotoList is used from index 1: ExpectCellsFollowTheStrip treats only 1..PhotoCount as
        // real entries.
        form->State.CurrentPhoto = 1;
        form->Strip().DrawStrip(1, false);
    }

    TWideThumbForm& Wide() const { return form->WideThumbs(); }
    // Finds a cell by its object name, ThumbImg followed by the cell number.
    DibView* Cell(int cell) const { return Control<DibView>(Wide(), QString("ThumbImg%1").arg(cell)); }

    // Every cell 9..47 shows the thumbnail of the entry the strip's rule
    // puts there, or grey.
    void ExpectCellsFollowTheStrip() const
    {
        const ViewerState& s = form->State;
        for (int cell = TWideThumbForm::FirstCell; cell <= TWideThumbForm::LastCell; ++cell) {
            // Samples pixel (40, 30) at 3 bytes per pixel, so each cell picture must be at least
            // 41 by 31.
            const uint8_t* shown = Cell(cell)->Picture().Row(30) + 3 * 40;
            const int p = Strip::CellEntry(s.CurrentPhoto, cell, s.StripDirection);
            if (p < 1 || p > s.PhotoCount) {
                EXPECT_EQ(shown[1], 128) << "cell " << cell << " should be grey";
                continue;
            }
            // A missing thumbnail stops only this helper, not the whole test.
            ASSERT_TRUE(s.PhotoList[p].ThumbImage) << "cell " << cell;
            const uint8_t* thumb = s.PhotoList[p].ThumbImage->Row(30) + 3 * 40;
            EXPECT_EQ(shown[2], thumb[2]) << "cell " << cell << " should show " << s.PhotoList[p].Name.toStdString();
        }
    }

    // Sends only a press, with no release, at (40, 30) inside the widget.
    void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), QPointF(40, 30), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    TempFolder program, runtime, photos;
    ScriptedDialogs dialogs;
    // Declared last, so it is destroyed before the dialogs and the temporary folders it uses.
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(WideThumbTest, ContinuesTheStripAndPagesToTheLastRow)
{
    form->KeyDown(Qt::Key_C, Qt::NoModifier);
    ASSERT_TRUE(Wide().isVisible());
    ExpectCellsFollowTheStrip();
    // With photo 1 current, cell 9 shows entry 6.
    EXPECT_EQ(Cell(9)->Picture().Row(30)[3 * 40 + 2], form->State.PhotoList[6].ThumbImage->Row(30)[3 * 40 + 2]);

    // "→" moves by a page, but no further than the last photo in the last row.
    Control<QPushButton>(Wide(), "ThumbRightBtn")->click();
    // From 1 the page stops at 8 (50 - 42), where cells 45 and 46 already hold p49 and p50, as the
    // next lines check.
    EXPECT_EQ(form->State.CurrentPhoto, Photos - 42);
    ExpectCellsFollowTheStrip();
    EXPECT_EQ(form->State.PhotoList[Strip::CellEntry(8, 45, 1)].Name, "p49.jpg");
    EXPECT_EQ(form->State.PhotoList[Strip::CellEntry(8, 46, 1)].Name, "p50.jpg");
    Control<QPushButton>(Wide(), "ThumbRightBtn")->click();
    // At the last row a second press does not move.
    EXPECT_EQ(form->State.CurrentPhoto, Photos - 42);
    Control<QPushButton>(Wide(), "ThumbLeftBtn")->click();
    // Going left stops at 1, not below it.
    EXPECT_EQ(form->State.CurrentPhoto, 1);

    // A scroll key goes to the main window and the cells follow.
    QKeyEvent g(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier);
    // The key is sent to the wide window, yet the main window's current photo moves from 1 to 2
    // while the wide window stays open.
    QApplication::sendEvent(&Wide(), &g);
    EXPECT_TRUE(Wide().isVisible());
    EXPECT_EQ(form->State.CurrentPhoto, 2);
    ExpectCellsFollowTheStrip();
}

TEST_F(WideThumbTest, RightToLeftAClickOpensThePhotoItShows)
{
    // Rebuilds the list right to left; Down is then used to open the wide window.
    List(-1);
    form->KeyDown(Qt::Key_Down, Qt::NoModifier);
    ASSERT_TRUE(Wide().isVisible());
    ExpectCellsFollowTheStrip();
    const int cell = 20;
    // The entry is worked out with direction -1 before the click, so the check does not depend on
    // what the click changes.
    const int shown = Strip::CellEntry(form->State.CurrentPhoto, cell, -1);
    const QString name = form->State.PhotoList[shown].Name;
    Press(Cell(cell));
    WaitForOpen(*form);
    EXPECT_FALSE(Wide().isVisible());
    EXPECT_EQ(form->State.DisplayedPhoto, name);
    EXPECT_EQ(form->State.PhotoList[form->State.CurrentPhoto].Name, name);
}

TEST_F(WideThumbTest, KeysAndTheMainWindowCloseIt)
{
    struct Case {
        const char* how;
        std::function<void()> act;
    };
    // Each case reopens the window with C first, so all four start from the same state.
    const Case cases[] = {
        {"C", [&] { QKeyEvent k(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier); QApplication::sendEvent(&Wide(), &k); }},
        {"Escape", [&] { QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); QApplication::sendEvent(&Wide(), &k); }},
        {"right press on a cell", [&] { Press(Cell(30), Qt::RightButton); }},
        {"main window taken up", [&] {
             // The main window is made active and told its activation changed.
             QEvent change(QEvent::ActivationChange);
             QApplication::setActiveWindow(form.get());
             QApplication::sendEvent(form.get(), &change);
         }},
    };
    for (const Case& c : cases) {
        form->KeyDown(Qt::Key_C, Qt::NoModifier);
        ASSERT_TRUE(Wide().isVisible()) << c.how;
        c.act();
        EXPECT_FALSE(Wide().isVisible()) << c.how;
    }
    // X closes it and the main window takes the key (here: opens the photo at the frame).
    form->KeyDown(Qt::Key_C, Qt::NoModifier);
    // With photo 1 current from SetUp, X opens p01.jpg.
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(&Wide(), &x);
    WaitForOpen(*form);
    EXPECT_FALSE(Wide().isVisible());
    EXPECT_EQ(form->State.DisplayedPhoto, "p01.jpg");
}
