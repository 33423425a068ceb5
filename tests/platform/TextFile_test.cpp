#include "platform/TextFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

TEST(TextFile, WritesCp932WithCrLf)
{
    TempFolder dir;
    const QString path = dir.file("a.txt");
    ASSERT_TRUE(TextFile::WriteLines(path, {QStringLiteral("あ"), QString(), QStringLiteral("x")}));
    EXPECT_EQ(ReadAll(path), QByteArray("\x82\xA0\r\n\r\nx\r\n"));
    EXPECT_EQ(TextFile::ReadLines(path), (QStringList{QStringLiteral("あ"), QString(), QStringLiteral("x")}));
}
