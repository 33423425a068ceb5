// The hover name label over a cell: the whole name must be readable inside
// its small frame, underscores included (they sit below the baseline, where
// a label centred on the font's full line height cut them off).
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"
#include "thumbnails/forms/CellPainting.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Rows of the picture, within its pale inside, holding any dark (text) pixel.
std::vector<int> InkRows(const Dib& picture, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = picture.Row(y);
        for (int x = 2; x < picture.Width() - 2; ++x) {
            if (row[3 * x] < 128 && row[3 * x + 1] < 128 && row[3 * x + 2] < 128) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

}  // namespace

TEST(NameLabel, UnderscoresAndCapitalsStayInsideTheFrame)
{
    // "____" has nothing but underscores: all of it lies below the baseline.
    for (const char* entry : {"____.JPG", "IMG_0001.JPG", "写真_1.jpg"}) {
        DibView label;
        ASSERT_GT(CellPainting::DrawNameLabel(&label, QString::fromUtf8(entry)), 0);
        const Dib& picture = label.Picture();
        const std::vector<int> ink = InkRows(picture, 1, picture.Height() - 2);
        ASSERT_FALSE(ink.empty()) << entry << ": the name was cut off";
        // The text reaches neither frame line: nothing was cut at the top or the bottom.
        EXPECT_GT(ink.front(), 1) << entry;
        EXPECT_LT(ink.back(), picture.Height() - 2) << entry;
    }
}

// The favourites window's label is a row lower: the same rule fits its box.
TEST(NameLabel, ABoxOfThirteenRowsKeepsTheUnderscore)
{
    QImage image(60, 15, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(UiFont(12));
        painter.setPen(Qt::black);
        DrawBoxedLine(painter, QRect(3, 1, 56, 13), QStringLiteral("_"));
    }
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) lowest = y;
    EXPECT_GE(lowest, 1) << "the underscore was cut off";
    EXPECT_LE(lowest, 13);
}
