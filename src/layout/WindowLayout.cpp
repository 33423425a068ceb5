/*
 * Maps window size modes to view sizes and layout classes, and each class to a fixed table of
 * panel rectangles. FitToScreen combines ClassFor and TemplateFor to step down to a class whose
 * client area fits the screen. CarryZoom rescales the zoom when the view width changes. No
 * function keeps state of its own; the templates are function-local statics returned by reference.
 */
#include "layout/WindowLayout.h"

#include <cmath>
#include <utility>

namespace WindowLayout {

bool IsStandardSize(int mode) { return mode == 1 || mode == 2 || mode == 3 || mode == 8; }

QSize ViewSizeFor(int mode, int customWidth, int customHeight)
{
    switch (mode) {
    case 1: return {480, 360};
    case 2: return {640, 480};
    case 3: return {800, 600};
    case 8: return {1024, 768};
    default: return {customWidth, customHeight};
    }
}

LayoutClass ClassFor(int mode, int width, int height)
{
    switch (mode) {
    case 1: case 5: return LayoutClass::C480;
    case 2: case 6: return LayoutClass::C640;
    case 3: case 7: return LayoutClass::C800;
    case 8: case 9: return LayoutClass::C1024;
    case 4:
        // Mode 4 picks the smallest class that holds the custom size. 700 x 300 is too wide for
        // 640 but fits 800 x 600, giving C800; 900 x 300 gives C1024.
        if (width <= 480 && height <= 360) return LayoutClass::C480;
        if (width <= 640 && height <= 480) return LayoutClass::C640;
        if (width > 800 || height > 600) return LayoutClass::C1024;
        return LayoutClass::C800;
    // Unknown modes fall back to the 800 class.
    default: return LayoutClass::C800;
    }
}

Fitted FitToScreen(int mode, int customWidth, int customHeight, QSize room)
{
    const LayoutClass chosen = ClassFor(mode, customWidth, customHeight);
    auto fits = [&](LayoutClass c) {
        const QSize client = TemplateFor(c).client;
        return client.width() <= room.width() && client.height() <= room.height();
    };
    // Nothing is smaller than the 480 class: it stays as chosen.
    if (fits(chosen) || chosen == LayoutClass::C480) return {ViewSizeFor(mode, customWidth, customHeight), chosen};
    // The standard sizes below the chosen class, largest first.
    static constexpr std::pair<LayoutClass, int> standard[] = {
        {LayoutClass::C1024, 8}, {LayoutClass::C800, 3}, {LayoutClass::C640, 2}, {LayoutClass::C480, 1}};
    // The enum values are the class widths, so int(c) < int(chosen) keeps only smaller classes.
    // Example: with C1024 chosen and room of 1100 x 700, C1024 is skipped and C800's 1016 x 673
    // fits, so the view becomes 800 x 600.
    for (const auto& [c, standardMode] : standard)
        if (int(c) < int(chosen) && fits(c)) return {ViewSizeFor(standardMode, 0, 0), c};
    // Reached only when even the 480 client area does not fit.
    return {ViewSizeFor(1, 0, 0), LayoutClass::C480};
}

const Template& TemplateFor(LayoutClass layoutClass)
{
    static const QRect strip(1, 1, 725, 69);
    // Fields in order: client size, view origin, folder, edit, quality shown, quality, histogram,
    // info, strip and short captions. The 640 class hides the quality panel and leaves its
    // rectangle empty.
    static const Template c480{{791, 433}, {149, 71}, {1, 72, 146, 359}, {728, 1, 61, 68},
                               true, {631, 72, 146, 149}, {631, 221, 146, 94},
                               {631, 314, 146, 117}, strip, true};
    static const Template c640{{791, 553}, {149, 71}, {1, 72, 146, 270}, {728, 1, 61, 68},
                               false, {}, {1, 341, 146, 94}, {1, 434, 146, 117}, strip, true};
    static const Template c800{{1016, 673}, {214, 71}, {1, 72, 211, 390}, {728, 1, 195, 68},
                               true, {144, 461, 68, 94}, {1, 461, 144, 94},
                               {1, 554, 211, 117}, strip, false};
    static const Template c1024{{1240, 841}, {214, 71}, {1, 72, 211, 558}, {728, 1, 195, 68},
                                true, {144, 629, 68, 94}, {1, 629, 144, 94},
                                {1, 722, 211, 117}, strip, false};
    switch (layoutClass) {
    case LayoutClass::C480: return c480;
    case LayoutClass::C640: return c640;
    case LayoutClass::C1024: return c1024;
    case LayoutClass::C800: break;
    }
    // C800, and any value outside the enum, gets the 800 template.
    return c800;
}

QString ArbitrarySizeCaption(int mode, int width, int height)
{
    if (IsStandardSize(mode)) return QStringLiteral("任意の大きさ");
    return QStringLiteral("任意（%1x%2）").arg(width).arg(height);
}

bool CarryZoom(int imageWidth, int imageHeight, double oldScale, int oldViewWidth,
               int newViewWidth, int64_t pixelLimit, ZoomCarry& result)
{
    if (oldScale <= 0 || oldViewWidth <= 0 || newViewWidth <= 0) return false;
    // The scale reduces to oldScale x oldViewWidth / newViewWidth. Example: a width of 4000 at
    // scale 2 in an 800 view gives a ratio of 2.5. A 640 view then gets scale 2.5, and 100 / 2.5
    // gives 40 percent.
    const double ratio = imageWidth / oldScale / oldViewWidth;
    const double scale = imageWidth / (newViewWidth * ratio);
    const int percent = int(100.0 / scale + 0.5);
    // The zoomed pixel count at that percentage is compared with the limit. When it is refused,
    // result is left untouched.
    const double pixels = std::floor(imageWidth * percent / 100.0 * (imageHeight * percent / 100.0) + 0.5);
    if (pixels > double(pixelLimit)) return false;
    result = {scale, percent};
    return true;
}

}  // namespace WindowLayout
