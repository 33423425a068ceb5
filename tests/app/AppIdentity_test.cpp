// The application's names as the window system sees them.
#include "app/forms/AppIdentity.h"

#include <QApplication>
#include <gtest/gtest.h>

// A display name would be appended to every window title by the window
// system ("確認 — Kuvolia"); without one the display name follows the name.
TEST(AppIdentity, SetsNoDisplayNameForTitlesToCarry)
{
    const QString before = QApplication::applicationName();
    SetApplicationIdentity();
    EXPECT_EQ(QApplication::applicationName(), "Kuvolia");
    EXPECT_EQ(QApplication::desktopFileName(), "kuvolia");
    QApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QApplication::applicationDisplayName().toStdString(), "probe");
    QApplication::setApplicationName(before);
}
