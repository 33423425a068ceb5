/*
 * Checks Strip's arithmetic on a ViewerState without any window. It covers which list entry each
 * of the eight cells shows in either direction, how a file name splits into hover name and
 * extension tag, where the name label goes, and how next, previous and scroll move CurrentPhoto.
 * Every test starts from ListOf, so entries count from 1.
 */
#include "app/ViewerState.h"
#include "thumbnails/Strip.h"

#include <gtest/gtest.h>

namespace {

// Fills PhotoList from index 1 with zero-padded names p001.jpg, p002.jpg and so on, and starts on
// entry 1 of photo folder 1.
ViewerState ListOf(int count)
{
    ViewerState state;
    for (int i = 1; i <= count; ++i) state.PhotoList[i].Name = QString("p%1.jpg").arg(i, 3, 10, QChar('0'));
    state.PhotoCount = count;
    state.CurrentPhoto = 1;
    state.PhotoFolderNo = 1;
    return state;
}

}  // namespace

TEST(Strip, CellsMapToEntriesInBothDirections)
{
    // Left to right the current photo sits in cell 4, right to left in cell 5.
    for (int cell = 1; cell <= 8; ++cell) {
        // With entry 10 current, left to right cell 1 shows 7 and cell 8 shows 14; right to left
        // cell 1 shows 6 and cell 8 shows 13.
        EXPECT_EQ(Strip::CellEntry(10, cell, 1), 10 + cell - 4);
        EXPECT_EQ(Strip::CellEntry(10, cell, -1), 10 + cell - 5);
    }
    // At the start of the list cells 1..3 show nothing.
    EXPECT_LT(Strip::CellEntry(1, 3, 1), 1);
    // A result below 1 marks an empty cell. The selection frame starts 2 pixels left of the
    // current cell, which is 4 or 5 by direction.
    EXPECT_EQ(Strip::CellEntry(1, 4, 1), 1);
    EXPECT_EQ(Strip::SelectionLeft(1), Strip::CellLeftOf(4) - 2);
    EXPECT_EQ(Strip::SelectionLeft(-1), Strip::CellLeftOf(5) - 2);
}

TEST(Strip, NameLabelAndExtensionTag)
{
    struct Case {
        const char* name;
        const char* hover;
        const char* tag;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "IMG_0001", ".JPG"},
        {"IMG_0001_jpg-002.kvo", "IMG_0001", "jpg-002.kvo"},
        {"a.b.jpeg", "a.b", ".jpeg"},
        {"x_verylongextension-001.kvo", "x", "verylongexte"},
    };
    for (const Case& c : cases) {
        // A plain name is cut at its last dot. A companion name is cut at the underscore before
        // its embedded extension, and the tag is the rest, kept to 12 characters ("verylongexte").
        EXPECT_EQ(Strip::HoverName(c.name), c.hover) << c.name;
        EXPECT_EQ(Strip::ExtensionTag(c.name), c.tag) << c.name;
    }
    // The widths fit the text width plus 5 with a floor of 76: 71 gives 76 and 90 gives 95.
    EXPECT_EQ(Strip::NameLabelWidth(40), 76);
    EXPECT_EQ(Strip::NameLabelWidth(70), 76);
    EXPECT_EQ(Strip::NameLabelWidth(71), 76);
    EXPECT_EQ(Strip::NameLabelWidth(90), 95);
    EXPECT_EQ(Strip::NameLabelLeft(1, 76), 27);
    EXPECT_EQ(Strip::NameLabelLeft(1, 200), 21);  // never left of the buttons
}

TEST(Strip, NextPhotoRightAfterScrollingOpensTheCentredPhoto)
{
    // Entry 11 is current but entry 3 is on display, so Next only opens 11. Once 11 is displayed,
    // Next moves to 12 and records it for folder 1.
    ViewerState state = ListOf(20);
    state.DisplayedPhoto = state.PhotoList[3].Name;
    state.CurrentPhoto = 11;  // scrolled away from the displayed photo
    Strip::Step step = Strip::NextPhotoStep(state, false);
    EXPECT_FALSE(step.moved);
    EXPECT_TRUE(step.open);
    EXPECT_EQ(state.CurrentPhoto, 11);

    state.DisplayedPhoto = state.PhotoList[11].Name;  // now it is on display
    step = Strip::NextPhotoStep(state, false);
    EXPECT_TRUE(step.moved);
    EXPECT_TRUE(step.open);
    EXPECT_EQ(state.CurrentPhoto, 12);
    EXPECT_EQ(state.FolderPositions[1], 12);

    state.CurrentPhoto = 20;
    state.DisplayedPhoto = state.PhotoList[20].Name;
    step = Strip::NextPhotoStep(state, false);
    EXPECT_FALSE(step.open);  // the last photo: nothing to do
    EXPECT_EQ(state.CurrentPhoto, 20);

    state.CurrentPhoto = 1;
    state.DisplayedPhoto = state.PhotoList[1].Name;
    EXPECT_FALSE(Strip::PreviousPhotoStep(state, false).open);
}

TEST(Strip, PanoramaStepsAndShift)
{
    ViewerState state = ListOf(20);
    // PanoramaMode 3 steps four entries (5 to 9), Shift steps one (9 to 10), and Previous goes
    // back four (10 to 6).
    state.PanoramaMode = 3;
    state.CurrentPhoto = 5;
    state.DisplayedPhoto = state.PhotoList[5].Name;
    Strip::NextPhotoStep(state, false);
    EXPECT_EQ(state.CurrentPhoto, 9);  // four photos at once
    state.DisplayedPhoto = state.PhotoList[9].Name;
    Strip::NextPhotoStep(state, true);
    EXPECT_EQ(state.CurrentPhoto, 10);  // one with Shift
    state.DisplayedPhoto = state.PhotoList[10].Name;
    Strip::PreviousPhotoStep(state, false);
    EXPECT_EQ(state.CurrentPhoto, 6);
    // Right to left the deciding photo is the leftmost pane's.
    state.StripDirection = -1;
    // The displayed entry 6 is three below CurrentPhoto 9, so the panes count as on display and
    // the step goes to 13.
    state.CurrentPhoto = 9;
    state.DisplayedPhoto = state.PhotoList[6].Name;
    Strip::NextPhotoStep(state, false);
    EXPECT_EQ(state.CurrentPhoto, 13);
}

TEST(Strip, ScrollButtonsStopAtTheEnds)
{
    ViewerState state = ListOf(20);
    // A page of 8 goes 1, 9, 17, then is cut to the last entry, 20. Back goes 20 to 12, and 3 only
    // to 1.
    EXPECT_TRUE(Strip::ScrollForward(state, 8, false));
    EXPECT_EQ(state.CurrentPhoto, 9);
    EXPECT_TRUE(Strip::ScrollForward(state, 8, false));
    EXPECT_TRUE(Strip::ScrollForward(state, 8, false));
    EXPECT_EQ(state.CurrentPhoto, 20);
    EXPECT_FALSE(Strip::ScrollForward(state, 8, false));
    EXPECT_TRUE(Strip::ScrollBack(state, 8));
    EXPECT_EQ(state.CurrentPhoto, 12);
    state.CurrentPhoto = 3;
    EXPECT_TRUE(Strip::ScrollBack(state, 8));
    EXPECT_EQ(state.CurrentPhoto, 1);
    EXPECT_FALSE(Strip::ScrollBack(state, 8));

    // With the wide window open a page of 39 stops at PhotoCount - 42.
    ViewerState big = ListOf(100);
    // With 100 entries and a page of 39, the second step (to 79) is cut to 58. Turning the
    // direction lets the same call reach 59.
    EXPECT_TRUE(Strip::ScrollForward(big, 39, true));
    EXPECT_EQ(big.CurrentPhoto, 40);
    EXPECT_TRUE(Strip::ScrollForward(big, 39, true));
    EXPECT_EQ(big.CurrentPhoto, 58);
    EXPECT_FALSE(Strip::ScrollForward(big, 39, true));
    big.StripDirection = -1;
    EXPECT_TRUE(Strip::ScrollForward(big, 39, true));
    EXPECT_EQ(big.CurrentPhoto, 59);

    ViewerState one = ListOf(1);
    EXPECT_FALSE(Strip::ScrollForward(one, 1, false));
}
