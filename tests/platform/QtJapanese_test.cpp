#include "platform/forms/QtJapanese.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Qt's file dialogs and standard buttons speak Japanese, as the program does.
TEST(QtJapanese, QtsOwnTextsComeInJapanese)
{
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    ASSERT_TRUE(InstallQtJapanese(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
}
