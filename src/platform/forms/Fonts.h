#pragma once
// The program's two Japanese UI fonts: the proportional one stands in for
// "ＭＳ Ｐゴシック", the monospaced one for "ＭＳ ゴシック".

#include <QFont>

QFont UiFont(int pixelSize, bool bold = false);
QFont UiMonoFont(int pixelSize, bool bold = false);
