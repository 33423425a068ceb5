#include "platform/ProgramFolders.h"
#include "support/Fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ProgramFolders, FirstPhotoFolderTakesTheFirstThatExists)
{
    TempFolder home;
    const QString pictures = home.file("Pictures"), documents = home.file("Documents"),
                  desktop = home.file("Desktop");
    qputenv("HOME", home.path().toUtf8());
    // Nothing exists: the home folder, not a missing desktop.
    EXPECT_EQ(ProgramFolders::FirstPhotoFolder(pictures, documents, desktop), QDir::homePath());
    QDir().mkpath(desktop);
    EXPECT_EQ(ProgramFolders::FirstPhotoFolder(pictures, documents, desktop), desktop);
    QDir().mkpath(documents);
    EXPECT_EQ(ProgramFolders::FirstPhotoFolder(pictures, documents, desktop), documents);
    QDir().mkpath(pictures);
    EXPECT_EQ(ProgramFolders::FirstPhotoFolder(pictures, documents, desktop), pictures);
}

TEST(ProgramFolders, ProgramFolderCanBeOverridden)
{
    TempFolder folder;
    qputenv("KUVOLIA_PROGRAM_FOLDER", (folder.path() + "/").toUtf8());
    EXPECT_EQ(ProgramFolders::ResolveProgramFolder(), QDir::cleanPath(folder.path()));
    qunsetenv("KUVOLIA_PROGRAM_FOLDER");
}
