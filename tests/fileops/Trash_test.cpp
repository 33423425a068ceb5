#include "fileops/Trash.h"

#include "TrashFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

// A first trashing makes the whole home trash, its data folder included;
// without that the file used to end up in files/ of the working folder.
TEST(MoveToTrash, MakesTheHomeTrashWhenItsFolderIsMissing)
{
    TrashFixture trash(QStringLiteral("data/not/yet"));
    const QString photo = trash.write("photos/a.jpg", "photo");

    ASSERT_TRUE(MoveToTrash(photo));

    EXPECT_FALSE(QFileInfo::exists(photo));
    EXPECT_EQ(ReadAll(trash.file("data/not/yet/Trash/files/a.jpg")), "photo");
    EXPECT_TRUE(QFileInfo(trash.file("data/not/yet/Trash/info/a.jpg.trashinfo")).isFile());
    EXPECT_EQ(QFileInfo(trash.file("data/not/yet/Trash")).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    EXPECT_TRUE(trash.workFolderEntries().isEmpty());
}

TEST(MoveToTrash, FailsAndKeepsTheFileWhenNoTrashCanBeMade)
{
    const struct { const char* name; const char* dataHome; } cases[] = {
        {"data folder is a file", "blocked/data"},
        {"trash is a file", "blocked-trash"},
    };
    for (const auto& c : cases) {
        TrashFixture trash(QString::fromUtf8(c.dataHome));
        trash.write("blocked", "a file, not a folder");
        trash.write("blocked-trash/Trash", "a file, not a folder");
        const QString photo = trash.write("photos/a.jpg", "photo");

        EXPECT_FALSE(MoveToTrash(photo)) << c.name;
        EXPECT_EQ(ReadAll(photo), "photo") << c.name;
        EXPECT_TRUE(trash.workFolderEntries().isEmpty()) << c.name;
    }
}

TEST(MoveToTrash, MissingFileIsAFailure)
{
    TrashFixture trash;
    EXPECT_FALSE(MoveToTrash(trash.file("photos/none.jpg")));
    EXPECT_TRUE(trash.workFolderEntries().isEmpty());
}
