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

// An installed copy keeps its files in the data folder even when its bin/
// is writable (a prefix in the home folder); the build folder and a
// portable unpacked folder keep them beside the program.
TEST(ProgramFolders, AnInstalledCopyUsesTheDataFolder)
{
    TempFolder root, data;
    struct Case {
        const char* name;
        QStringList made;  // folders and files under root
        QString executable;
        bool installed;
    } cases[] = {
        {"prefix", {"p/bin/", "p/share/Kuvolia/"}, "p/bin", true},
        {"bin without the prefix's data", {"q/bin/"}, "q/bin", false},
        {"a build folder called bin", {"b/bin/", "b/share/Kuvolia/", "b/bin/CMakeCache.txt"}, "b/bin", false},
        {"portable", {"Kuvolia/", "Kuvolia/share/Kuvolia/"}, "Kuvolia", false},
    };
    for (const Case& c : cases) {
        for (const QString& m : c.made)
            if (m.endsWith('/')) QDir().mkpath(root.file(m));
            else root.write(m, "");
        const QString executable = root.file(c.executable);
        EXPECT_EQ(ProgramFolders::IsInstalledFolder(executable), c.installed) << c.name;
        EXPECT_EQ(ProgramFolders::ChooseProgramFolder(executable, data.path()),
                  c.installed ? data.path() + "/Kuvolia" : QDir::cleanPath(executable))
            << c.name;
    }
}

// What an earlier version left beside an installed copy follows it; what
// the new place already holds wins, and nothing is removed.
TEST(ProgramFolders, EarlierFilesAreCopiedOnceAndNeverOverwrite)
{
    TempFolder from, to;
    from.write("Kuvolia-ini.dat", "old settings");
    from.write("Okini.dat", "old keys");
    to.write("Okini.dat", "new keys");
    const QStringList names{"Kuvolia-ini.dat", "Okini.dat", "OkiniF.dat"};
    EXPECT_EQ(ProgramFolders::AdoptEarlierFiles(from.path(), to.path(), names), QStringList{"Kuvolia-ini.dat"});
    EXPECT_EQ(ReadAll(to.file("Kuvolia-ini.dat")), "old settings");
    EXPECT_EQ(ReadAll(to.file("Okini.dat")), "new keys");
    EXPECT_FALSE(QFileInfo::exists(to.file("OkiniF.dat")));
    EXPECT_TRUE(QFileInfo::exists(from.file("Kuvolia-ini.dat")));
    EXPECT_TRUE(ProgramFolders::AdoptEarlierFiles(from.path(), to.path(), names).isEmpty());
}

TEST(ProgramFolders, ProgramFolderCanBeOverridden)
{
    TempFolder folder;
    qputenv("KUVOLIA_PROGRAM_FOLDER", (folder.path() + "/").toUtf8());
    EXPECT_EQ(ProgramFolders::ResolveProgramFolder(), QDir::cleanPath(folder.path()));
    qunsetenv("KUVOLIA_PROGRAM_FOLDER");
}
