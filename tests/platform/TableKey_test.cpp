// Which key a key press names in the key tables: the digit row counts as
// its digit at any shift level, on any layout.
#include "platform/forms/TableKey.h"

#include <gtest/gtest.h>

TEST(TableKey, DigitRowIsItsDigitWhateverTheLayoutDelivers)
{
    // Each case pairs the key Qt delivered and its modifiers with a scan code.
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        int expected;
    };
    // In these cases, scan codes 10 to 19 are the digit row: 10 gives 1, 11 gives 2, 19 gives 0.
    // Codes 9 and 20 lie just outside it and keep the delivered key. A scan code of 0 leaves the
    // delivered key as it is.
    const Case cases[] = {
        {"1 alone", Qt::Key_1, Qt::NoModifier, 10, Qt::Key_1},
        {"Shift+1 gives !", Qt::Key_Exclam, Qt::ShiftModifier, 10, Qt::Key_1},
        {"Shift+2 gives \" on a Japanese layout", Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, Qt::Key_2},
        {"Shift+2 gives @ on a US layout", Qt::Key_At, Qt::ShiftModifier, 11, Qt::Key_2},
        {"2 on a French layout gives é", Qt::Key_Eacute, Qt::NoModifier, 11, Qt::Key_2},
        {"Ctrl+Shift+1", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 10, Qt::Key_1},
        {"the row's last key is 0", Qt::Key_ParenRight, Qt::ShiftModifier, 19, Qt::Key_0},
        {"the key before the row stays", Qt::Key_Escape, Qt::NoModifier, 9, Qt::Key_Escape},
        {"the key after the row stays", Qt::Key_Minus, Qt::NoModifier, 20, Qt::Key_Minus},
        {"no scan code: the key as delivered", Qt::Key_Exclam, Qt::ShiftModifier, 0, Qt::Key_Exclam},
    };
    for (const Case& c : cases) {
        // The native virtual key and native modifiers are zero, so only the scan code can lead
        // TableKey back to the digit.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0);
        EXPECT_EQ(TableKey(&event), c.expected) << c.what;
    }
}
