// A picture is painted dot for dot whatever its size: the large ones go
// through the screen-format conversion, sixteen pixels at a time with a
// scalar tail, the small ones straight.
#include "platform/forms/DibView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(PaintPicture, EveryPixelArrivesAsItIs)
{
    // Widths that end a row on each remainder of sixteen, large and small.
    for (const QSize size : {QSize(257, 256), QSize(263, 300), QSize(1600, 41), QSize(80, 60), QSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Dib picture(size.width(), size.height());
        uint32_t seed = 12345;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < 3 * picture.Width(); ++x) picture.Row(y)[x] = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
        QImage screen(size, QImage::Format_RGB32);
        screen.fill(Qt::magenta);
        {
            QPainter painter(&screen);
            PaintPicture(painter, picture, 1.0, false);
        }
        int wrong = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const uint8_t* bgr = picture.Row(y) + 3 * x;
                wrong += screen.pixel(x, y) != qRgb(bgr[2], bgr[1], bgr[0]);
            }
        EXPECT_EQ(wrong, 0);
    }
}
