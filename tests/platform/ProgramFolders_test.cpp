#include "platform/ProgramFolders.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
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

// A folder that exists but takes no files (here /proc, which refuses new
// files even to root, as a read-only medium does) sends the settings to
// the data folder.
TEST(ProgramFolders, AnUnwritableExecutableFolderFallsBackToTheDataFolder)
{
    TempFolder executable, data;
    EXPECT_EQ(ProgramFolders::ChooseProgramFolder(executable.path(), data.path()), executable.path());
    EXPECT_TRUE(QDir(executable.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the probe file is removed";
    ASSERT_TRUE(QFileInfo("/proc").isDir());
    EXPECT_FALSE(ProgramFolders::AcceptsNewFiles("/proc"));
    EXPECT_EQ(ProgramFolders::ChooseProgramFolder("/proc", data.path()), data.path() + "/Kuvolia");
    EXPECT_FALSE(ProgramFolders::AcceptsNewFiles(executable.file("missing")));
}

TEST(ProgramFolders, ProgramFolderCanBeOverridden)
{
    TempFolder folder;
    qputenv("KUVOLIA_PROGRAM_FOLDER", (folder.path() + "/").toUtf8());
    EXPECT_EQ(ProgramFolders::ResolveProgramFolder(), QDir::cleanPath(folder.path()));
    qunsetenv("KUVOLIA_PROGRAM_FOLDER");
}
