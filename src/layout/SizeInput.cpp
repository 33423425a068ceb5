/*
 * Stateless helpers for the custom view size dialog. They map between stored window size modes and
 * layout choices, check a typed size against the limits, read numbers from edit text and compute
 * the side that keeps the aspect ratio.
 */
#include "layout/SizeInput.h"

namespace SizeInput {

// Modes 3 and 7 both show W800, and modes 8 and 9 both show W1024, so the mapping does not
// round-trip: mode 3 comes back from ModeForChoice as 7.
WindowChoice ChoiceForMode(int windowSizeMode)
{
    switch (windowSizeMode) {
    case 3: case 7: return WindowChoice::W800;
    case 5: return WindowChoice::W480;
    case 6: return WindowChoice::W640;
    case 8: case 9: return WindowChoice::W1024;
    default: return WindowChoice::Auto;  // 1, 2, 4 and unknown values
    }
}

int ModeForChoice(WindowChoice choice)
{
    switch (choice) {
    case WindowChoice::W480: return 5;
    case WindowChoice::W640: return 6;
    case WindowChoice::W800: return 7;
    case WindowChoice::W1024: return 9;
    default: return 4;
    }
}

QStringList RefusalLines(int width, int height, WindowChoice choice)
{
    // The range is checked first and answers with one line. The dialog uses the line count to tell
    // the two refusals apart.
    if (width < MinSide || width > MaxWidth || height < MinSide || height > MaxHeight)
        return {QStringLiteral("入力されたサイズは、範囲を超えています。")};
    int limitWidth = 1024, limitHeight = 768;  // the largest layout, also for automatic
    switch (choice) {
    case WindowChoice::W480: limitWidth = 480; limitHeight = 360; break;
    case WindowChoice::W640: limitWidth = 640; limitHeight = 480; break;
    case WindowChoice::W800: limitWidth = 800; limitHeight = 600; break;
    default: break;
    }
    // Example: 900 x 500 with W800 passes the range check but exceeds 800 x 600, giving the
    // two-line refusal.
    if (width > limitWidth || height > limitHeight)
        return {QStringLiteral("Kuvolia本体のWindowの大きさが"),
                QStringLiteral("写真表示サイズよりも小さく指定されています。")};
    return {};
}

int EditValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool NeedsZeroText(const QString& text)
{
    // For example, "00" and "abc" both give 0 and differ from "0", so they are replaced; "0"
    // itself is left alone.
    return EditValue(text) == 0 && text != QLatin1String("0");
}

int KeptSide(int side, int referenceSide, int referenceOther)
{
    if (side <= 0 || referenceSide <= 0 || referenceOther <= 0) return 0;
    // Example: side 400 against a reference of 800 x 600 gives 600 / (800 / 400) + 0.5 = 300.5,
    // which truncates to 300.
    return int(referenceOther / (double(referenceSide) / side) + 0.5);
}

}  // namespace SizeInput
