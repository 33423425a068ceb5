#pragma once
// The rules of the arbitrary view size: the window layout a choice stands
// for, the limits checked before the size is taken, and the side that
// follows the other when the photo's aspect ratio is kept.

#include <QString>
#include <QStringList>

namespace SizeInput {

// The layout choices of the dialog, top to bottom.
enum class WindowChoice { Auto, W480, W640, W800, W1024 };

// The choice shown for a stored window size mode.
WindowChoice ChoiceForMode(int windowSizeMode);
// The window size mode a choice stores (4 automatic, 5, 6, 7, 9).
int ModeForChoice(WindowChoice choice);

inline constexpr int MinSide = 32, MaxWidth = 1024, MaxHeight = 768;

// The message lines refusing the size, or empty when it is accepted.
QStringList RefusalLines(int width, int height, WindowChoice choice);

// An edit's number: 0 when the text is not a number.
int EditValue(const QString& text);
// True when the text must be replaced by "0" (not a number other than 0).
bool NeedsZeroText(const QString& text);

// The other side for a side typed: reference other ÷ (reference side ÷
// side), rounded; 0 when the side or the reference is not positive.
int KeptSide(int side, int referenceSide, int referenceOther);

}  // namespace SizeInput
