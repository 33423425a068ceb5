#pragma once
// The program's two Japanese UI fonts: the proportional one stands in for
// "ＭＳ Ｐゴシック", the monospaced one for "ＭＳ ゴシック".

#include <QFont>

QFont UiFont(int pixelSize, bool bold = false);
QFont UiMonoFont(int pixelSize, bool bold = false);

class QPainter;
class QRect;
class QString;

// One line of text, left-aligned, in a box barely taller than the font's
// capitals (the hover name labels): the capitals are centred and the
// baseline kept high enough that underscores stay inside the box. Centring
// the font's whole line height instead cuts them off, since the CJK font's
// line is taller than the box.
void DrawBoxedLine(QPainter& painter, const QRect& box, const QString& text);
