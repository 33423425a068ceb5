/*
 * Checks the Panorama pane helpers against tables of expected values. The helpers give the
 * rectangle each pane covers in a mode, the photo numbers that fill the panes from the current
 * photo in a direction, and the pane under a point.
 */
#include "display/Panorama.h"

#include <gtest/gtest.h>

using namespace Panorama;

TEST(Panorama, PanesLieWhereEachModePutsThem)
{
    struct Case {
        int mode, pane;
        QRect rect;
    } cases[] = {
        {0, 1, {0, 0, 801, 601}},
        {1, 1, {0, 0, 400, 601}},   {1, 2, {400, 0, 400, 601}},
        {2, 1, {400, 0, 400, 601}}, {2, 2, {0, 0, 400, 601}},  // reversed: pane 1 on the right
        {3, 1, {0, 0, 400, 300}},   {3, 2, {400, 0, 400, 300}},
        {3, 3, {0, 300, 400, 300}}, {3, 4, {400, 300, 400, 300}},
    };
    // In the 801 x 601 view the halves are 801 / 2 = 400 wide, so in modes 1 to 3 column 800 lies
    // in no pane.
    for (const Case& c : cases) EXPECT_EQ(PaneRect(c.mode, c.pane, 801, 601), c.rect) << c.mode << "/" << c.pane;
}

TEST(Panorama, PanesFillFromTheCurrentPhotoAndStopAtTheEnds)
{
    struct Case {
        int mode, current, direction, count;
        // Index 0 is 0 in every case, and indices 1 to 4 are the panes. A 0 there is a black pane
        // past either end of the 1-based photo numbers.
        std::array<int, 5> entries;
    } cases[] = {
        {3, 9, 1, 10, {0, 9, 10, 0, 0}},   // at the second-last photo: panes 3 and 4 black
        {3, 5, 1, 10, {0, 5, 6, 7, 8}},
        {1, 1, -1, 10, {0, 0, 1, 0, 0}},   // right to left at the first: pane 1 black
        {2, 6, -1, 10, {0, 5, 6, 0, 0}},
        {3, 2, -1, 10, {0, 0, 0, 1, 2}},
        {0, 4, 1, 10, {0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaneEntries(c.mode, c.current, c.direction, c.count), c.entries) << c.mode << " at " << c.current;
}

TEST(Panorama, APointPicksItsPane)
{
    EXPECT_EQ(PaneAt(1, 10, 10, 800, 600), 1);
    EXPECT_EQ(PaneAt(1, 400, 10, 800, 600), 2);
    EXPECT_EQ(PaneAt(2, 10, 10, 800, 600), 2);  // the left half shows pane 2
    // A point on the 400 or 300 line belongs to the right or lower pane.
    EXPECT_EQ(PaneAt(3, 399, 299, 800, 600), 1);
    EXPECT_EQ(PaneAt(3, 400, 299, 800, 600), 2);
    EXPECT_EQ(PaneAt(3, 10, 300, 800, 600), 3);
    EXPECT_EQ(PaneAt(3, 799, 599, 800, 600), 4);
}
