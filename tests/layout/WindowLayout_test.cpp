#include "layout/WindowLayout.h"

#include <gtest/gtest.h>

using WindowLayout::LayoutClass;

TEST(WindowLayout, ClassAndViewSizeOfEverySizeMode)
{
    struct Case {
        int mode, w, h;
        LayoutClass cls;
        QSize view;
    };
    const Case cases[] = {
        {1, 0, 0, LayoutClass::C480, {480, 360}},   {2, 0, 0, LayoutClass::C640, {640, 480}},
        {3, 0, 0, LayoutClass::C800, {800, 600}},   {8, 0, 0, LayoutClass::C1024, {1024, 768}},
        {4, 500, 400, LayoutClass::C640, {500, 400}}, {4, 1000, 500, LayoutClass::C1024, {1000, 500}},
        {4, 480, 360, LayoutClass::C480, {480, 360}}, {4, 481, 360, LayoutClass::C640, {481, 360}},
        {4, 700, 500, LayoutClass::C800, {700, 500}}, {4, 800, 601, LayoutClass::C1024, {800, 601}},
        {4, 1024, 768, LayoutClass::C1024, {1024, 768}}, {5, 300, 200, LayoutClass::C480, {300, 200}},
        {6, 300, 200, LayoutClass::C640, {300, 200}}, {7, 300, 200, LayoutClass::C800, {300, 200}},
        {9, 300, 200, LayoutClass::C1024, {300, 200}}, {0, 300, 200, LayoutClass::C800, {300, 200}},
        {200, 64, 64, LayoutClass::C800, {64, 64}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowLayout::ClassFor(c.mode, c.w, c.h), c.cls) << c.mode << " " << c.w << "x" << c.h;
        EXPECT_EQ(WindowLayout::ViewSizeFor(c.mode, c.w, c.h), c.view) << c.mode;
    }
}

// A layout whose client area would not fit the screen's room steps down to
// the largest standard size that does; one that fits stays as chosen.
TEST(WindowLayout, ALayoutTooLargeForTheScreenStepsDown)
{
    struct Case {
        int mode, w, h;
        QSize room;
        LayoutClass cls;
        QSize view;
    };
    const Case cases[] = {
        {8, 0, 0, {1920, 1150}, LayoutClass::C1024, {1024, 768}},
        {8, 0, 0, {1240, 841}, LayoutClass::C1024, {1024, 768}},   // exactly the client area
        {8, 0, 0, {1240, 840}, LayoutClass::C800, {800, 600}},     // one row short
        {8, 0, 0, {1280, 770}, LayoutClass::C800, {800, 600}},     // 1280 x 800 less a menu bar
        {8, 0, 0, {1016, 600}, LayoutClass::C640, {640, 480}},
        {3, 0, 0, {1000, 700}, LayoutClass::C640, {640, 480}},
        {9, 1000, 700, {1280, 770}, LayoutClass::C800, {800, 600}},  // a custom size too
        {4, 700, 500, {1280, 770}, LayoutClass::C800, {700, 500}},   // fits: kept
        {2, 0, 0, {800, 500}, LayoutClass::C480, {480, 360}},
        {8, 0, 0, {640, 400}, LayoutClass::C480, {480, 360}},         // none fits: the smallest
        {5, 300, 200, {640, 400}, LayoutClass::C480, {300, 200}},     // already the smallest class
    };
    for (const Case& c : cases) {
        const WindowLayout::Fitted fitted = WindowLayout::FitToScreen(c.mode, c.w, c.h, c.room);
        EXPECT_EQ(fitted.layoutClass, c.cls) << c.mode << " in " << c.room.width() << "x" << c.room.height();
        EXPECT_EQ(fitted.view, c.view) << c.mode << " in " << c.room.width() << "x" << c.room.height();
    }
}

TEST(WindowLayout, TemplatesPlaceViewAndPanels)
{
    const auto& c640 = WindowLayout::TemplateFor(LayoutClass::C640);
    EXPECT_EQ(c640.client, QSize(791, 553));
    EXPECT_EQ(c640.viewOrigin, QPoint(149, 71));
    EXPECT_FALSE(c640.qualityShown);
    EXPECT_TRUE(c640.shortCaptions);
    const auto& c800 = WindowLayout::TemplateFor(LayoutClass::C800);
    EXPECT_EQ(c800.viewOrigin, QPoint(214, 71));
    EXPECT_EQ(c800.infoPanel, QRect(1, 554, 211, 117));
    EXPECT_FALSE(c800.shortCaptions);
    // Every standard view fits inside its class's client area.
    for (int mode : {1, 2, 3, 8}) {
        const auto& t = WindowLayout::TemplateFor(WindowLayout::ClassFor(mode, 0, 0));
        const QRect view(t.viewOrigin, WindowLayout::ViewSizeFor(mode, 0, 0));
        EXPECT_TRUE(QRect(QPoint(0, 0), t.client).contains(view)) << mode;
        EXPECT_FALSE(view.intersects(t.folderPanel)) << mode;
        EXPECT_FALSE(view.intersects(t.infoPanel)) << mode;
    }
}

TEST(WindowLayout, ArbitrarySizeCaption)
{
    EXPECT_EQ(WindowLayout::ArbitrarySizeCaption(3, 500, 400), QStringLiteral("任意の大きさ"));
    EXPECT_EQ(WindowLayout::ArbitrarySizeCaption(4, 500, 400), QStringLiteral("任意（500x400）"));
}

TEST(WindowLayout, ZoomCarriesItsProportionToANewViewWidth)
{
    // A 3000-wide photo shown at 50 % in an 800 view fills 1500/800 of it; in
    // a 480 view the same proportion is 900 pixels, 30 %.
    WindowLayout::ZoomCarry carry{};
    ASSERT_TRUE(WindowLayout::CarryZoom(3000, 2000, 2.0, 800, 480, 50'000'000, carry));
    EXPECT_DOUBLE_EQ(carry.scale, 3000.0 / 900.0);
    EXPECT_EQ(carry.percent, 30);
    // Past the pixel limit the old zoom stays.
    EXPECT_FALSE(WindowLayout::CarryZoom(5000, 4000, 0.5, 480, 1024, 50'000'000, carry));
}
