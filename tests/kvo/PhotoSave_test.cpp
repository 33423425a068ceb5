// The options dialog of the export: its JPEG quality bar, clicked on the
// track and drawn with its ticks.
#include "kvo/forms/PhotoSave.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

namespace {

QRect HandleOf(QSlider* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.tickPosition = bar->tickPosition();
    option.tickInterval = bar->tickInterval();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
}

void ClickAt(QWidget* w, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// One click on the track beside the handle moves one step that way.
TEST(PhotoSaveForm, AClickOnTheQualityTrackMovesOneStep)
{
    TPhotoSaveForm form(ExportChoices{}, false);
    form.show();
    QSlider* bar = form.JpegQBar;
    ASSERT_EQ(bar->value(), 8);
    const struct {
        bool right;
        int expected;
        const char* label;
    } clicks[] = {{false, 7, "画質７→"}, {false, 6, "画質６→"}, {true, 7, "画質７→"}};
    for (const auto& c : clicks) {
        const QRect handle = HandleOf(bar);
        const int x = c.right ? handle.right() + 4 : handle.left() - 4;
        ClickAt(bar, QPoint(x, handle.center().y()));
        EXPECT_EQ(bar->value(), c.expected);
        EXPECT_EQ(form.GashitsuLbl->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(form.Choices().JpegQualityStep, c.expected);
    }
}

// Ten ticks above the groove, one per step, in the band over the handle.
TEST(PhotoSaveForm, TheQualityBarShowsATickPerStepOnTop)
{
    TPhotoSaveForm form(ExportChoices{}, false);
    form.show();
    QSlider* bar = form.JpegQBar;
    const QImage picture = bar->grab().toImage();
    const QRect handle = HandleOf(bar);
    ASSERT_GT(handle.top(), 0);
    // Columns above the handle's top that differ from the background.
    const QRgb background = picture.pixel(0, 0);
    int ticks = 0;
    bool inTick = false;
    for (int x = 0; x < picture.width(); ++x) {
        bool marked = false;
        for (int y = 0; y < handle.top(); ++y) marked = marked || picture.pixel(x, y) != background;
        ticks += marked && !inTick;
        inTick = marked;
    }
    EXPECT_EQ(ticks, 10);
}

}  // namespace
