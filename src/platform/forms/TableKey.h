#pragma once
// The key a key press names in the program's key tables. The digit keys
// are meant as keys, not characters: with Shift the layout delivers "!",
// '"' and the like, and some layouts need Shift for the digit itself.

#include <QKeyEvent>

// The event's key, with a press of the main keyboard's digit row given as
// its digit at any shift level.
int TableKey(const QKeyEvent* event);
