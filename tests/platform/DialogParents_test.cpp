// Dialogs shown without a parent are put over the window they belong to:
// a compositor that places windows itself (Wayland) needs the transient parent.
#include "platform/forms/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <gtest/gtest.h>

TEST(DialogParents, AParentlessDialogIsShownOverTheMainWindow)
{
    InstallDialogParents();
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    main.resize(300, 200);
    main.show();

    QDialog message;  // as the message and question dialogs are made: no parent
    message.show();
    ASSERT_NE(message.windowHandle(), nullptr);
    EXPECT_EQ(message.windowHandle()->transientParent(), main.windowHandle());

    // One with a parent keeps it; a plain window gets none.
    QWidget other;
    other.setObjectName(QStringLiteral("Other"));
    other.show();
    QDialog owned(&other);
    owned.show();
    EXPECT_EQ(owned.windowHandle()->transientParent(), other.windowHandle());
    QWidget plain;
    plain.show();
    EXPECT_EQ(plain.windowHandle()->transientParent(), nullptr);
}
