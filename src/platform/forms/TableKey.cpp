#include "platform/forms/TableKey.h"

namespace {

// The digit row's keys as X11 and Wayland number them (evdev codes plus
// 8), whatever the layout: 1 … 9, then 0.
constexpr quint32 FirstDigitRowCode = 10;
constexpr quint32 LastDigitRowCode = 19;

}  // namespace

int TableKey(const QKeyEvent* event)
{
    const quint32 code = event->nativeScanCode();
    if (code < FirstDigitRowCode || code > LastDigitRowCode) return event->key();
    if (code == LastDigitRowCode) return Qt::Key_0;
    return Qt::Key_1 + int(code - FirstDigitRowCode);
}
