/*
 * Drives the sort-order and strip-direction commands against a three-photo folder whose write
 * dates run opposite to name order, so the first listed name shows which order was built. Each
 * command returns Effects that tell the caller what to save and redraw. SortMenuViewFor turns the
 * resulting ViewerState into the checked menu items and the direction label for a given panel
 * width.
 */
#include "folders/SortCommands.h"

#include "folders/FolderFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int PanelWidth = 200;

class SortCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Write dates are c 2019, b 2020, a 2021: time order puts c first, and name order puts a
        // first.
        f.add("b.jpg", "x", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        f.add("a.jpg", "x", QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
        f.add("c.jpg", "x", QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
        s.CurrentFolder = f.path();
        s.PhotoFolderNo = 2;
        // Remembered positions per photo folder; slot 2 belongs to the current photo folder 2.
        s.FolderPositions = {0, 1, 1, 1};
    }

    QString first() const { return s.PhotoList[1].Name; }

    PhotoFolder f;
    ViewerState s;
};

}  // namespace

TEST_F(SortCommands, OrderMenusSetTheOrderRebuildAndAskForRefresh)
{
    Effects r = TimeMenuClick(s);
    EXPECT_TRUE(r.Done && r.SaveSettings && r.RefreshSortIndicator);
    EXPECT_EQ(r.RedrawStrip, 1);  // the strip shows the new order at once
    EXPECT_EQ(s.SortOrder, 2);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).checkedOrder, SortMenuItem::TimeMenu);
    EXPECT_EQ(first(), "c.jpg");

    r = FNameMenuClick(s);
    EXPECT_EQ(s.SortOrder, 1);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).checkedOrder, SortMenuItem::FNameMenu);
    EXPECT_EQ(first(), "a.jpg");

    r = ExifMenuClick(s);
    EXPECT_EQ(s.SortOrder, 3);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).checkedOrder, SortMenuItem::ExifMenu);
    // None of the files carries Exif data, yet all three are still listed under Exif order.
    EXPECT_EQ(s.PhotoCount, 3);
}

TEST_F(SortCommands, DirectionCommandsUpdateLabelAndRememberPosition)
{
    Effects r = NarabiRightMenuClick(s);
    EXPECT_EQ(s.StripDirection, -1);
    // Reading from the right starts at the last of the three photos and stores that in slot 2; the
    // reversed name list puts c.jpg first.
    EXPECT_EQ(s.CurrentPhoto, 3);
    EXPECT_EQ(s.FolderPositions[2], 3);
    EXPECT_EQ(first(), "c.jpg");
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).checkedDirection, DirectionMenuItem::NarabiRightMenu);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).narabikaeText, "Ｒ");
    // The label sits 14 pixels in from the panel's right edge for Ｒ and 13 for Ｌ.
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).narabikaeLeft, PanelWidth - 14);

    r = NarabikaeLblClick(s);
    EXPECT_EQ(s.StripDirection, 1);
    EXPECT_EQ(s.FolderPositions[2], 1);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).narabikaeText, "Ｌ");
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).narabikaeLeft, PanelWidth - 13);
    EXPECT_EQ(SortMenuViewFor(s, PanelWidth).checkedDirection, DirectionMenuItem::NarabiLeftMenu);

    NarabikaeLblClick(s);
    EXPECT_EQ(s.StripDirection, -1);
    NarabiLeftMenuClick(s);
    EXPECT_EQ(s.StripDirection, 1);
}

TEST_F(SortCommands, OtherFolderKeepsThePhotoFolderPositions)
{
    s.PhotoFolderNo = 0;
    // With no photo folder there is no slot to remember the position in, so all four stay as they
    // were.
    NarabiRightMenuClick(s);
    EXPECT_EQ(s.FolderPositions, (std::array<int, 4>{0, 1, 1, 1}));
}

TEST_F(SortCommands, RefusedWhileCommandsAreDisabled)
{
    // Every command checks CommandsEnabled first: the state keeps its defaults and no list is
    // built.
    s.CommandsEnabled = false;
    for (auto command : {FNameMenuClick, TimeMenuClick, ExifMenuClick, NarabiLeftMenuClick,
                         NarabiRightMenuClick, NarabikaeLblClick}) {
        const Effects r = command(s);
        EXPECT_FALSE(r.Done || r.SaveSettings || r.RedrawStrip);
    }
    EXPECT_EQ(s.SortOrder, 1);
    EXPECT_EQ(s.StripDirection, 1);
    EXPECT_EQ(s.PhotoCount, 0);
}

TEST(SortMenuView, ShowsThePersistedModesAtStartUp)
{
    ViewerState s;
    // The unknown order 9 is shown as name order, and the label sits at 150 − 14 = 136 for Ｒ.
    s.SortOrder = 9;
    s.StripDirection = -1;
    const SortMenuView v = SortMenuViewFor(s, 150);
    EXPECT_EQ(v.checkedOrder, SortMenuItem::FNameMenu);
    EXPECT_EQ(v.checkedDirection, DirectionMenuItem::NarabiRightMenu);
    EXPECT_EQ(v.narabikaeText, "Ｒ");
    EXPECT_EQ(v.narabikaeLeft, 136);
}
