/*
 * Checks that removing viewer files from a program folder deletes the Temp and Thumbnail folders
 * and both Kuvolia .dat files but keeps Okini.dat and the Kvodat folder. It also checks that links
 * inside the folder are removed without their targets being touched, and that the uninstaller
 * program, run on its own, finishes. MakeViewerFiles builds the folder and
 * ExpectOnlyKeptFilesRemain judges it, for both the direct call and the program run.
 */
#include "uninstaller/Uninstaller.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Nested sub-folders under Thumbnail and Temp test that whole trees go, not only top-level files.
void MakeViewerFiles(const TempFolder& program)
{
    program.write("Temp/zip1/a.jpg", "a");
    program.write("Thumbnail/01/sub/p.bmp", "b");
    program.write("Thumbnail/02/q.dat", "c");
    program.write("Kuvolia-ini.dat", "1\r\n");
    program.write("Kuvolia-opt.dat", "ExifOrientation=0\r\n");
    program.write("Okini.dat", "keep");
    program.write("Kvodat/Hajimete.txt", "keep");
}

void ExpectOnlyKeptFilesRemain(const TempFolder& program)
{
    EXPECT_FALSE(QFileInfo::exists(program.file("Temp")));
    EXPECT_FALSE(QFileInfo::exists(program.file("Thumbnail")));
    EXPECT_FALSE(QFileInfo::exists(program.file("Kuvolia-ini.dat")));
    EXPECT_FALSE(QFileInfo::exists(program.file("Kuvolia-opt.dat")));
    EXPECT_TRUE(QFileInfo::exists(program.file("Okini.dat")));
    EXPECT_TRUE(QFileInfo::exists(program.file("Kvodat/Hajimete.txt")));
}

}  // namespace

TEST(Uninstaller, RemovesTheViewersOwnFilesOnly)
{
    TempFolder program;
    MakeViewerFiles(program);
    Uninstaller::RemoveViewerFiles(program.path());
    ExpectOnlyKeptFilesRemain(program);
    // A second run finds nothing and does nothing.
    Uninstaller::RemoveViewerFiles(program.path());
    EXPECT_TRUE(QFileInfo::exists(program.file("Okini.dat")));
}

// The second link replaces Temp itself with a link to the whole outside folder.
TEST(Uninstaller, NeverFollowsALinkOutOfTheProgramFolder)
{
    TempFolder program, outside;
    outside.write("precious/photo.jpg", "photo");
    program.write("Thumbnail/01/x.bmp", "b");
    ASSERT_TRUE(QFile::link(outside.file("precious"), program.file("Thumbnail/01/link")));
    ASSERT_TRUE(QFile::link(outside.path(), program.file("Temp")));
    Uninstaller::RemoveViewerFiles(program.path());
    EXPECT_TRUE(QFileInfo::exists(outside.file("precious/photo.jpg")));
    // Temp must not be left as a link; its target's file is checked above.
    EXPECT_FALSE(QFileInfo(program.file("Temp")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(program.file("Thumbnail")));
}

TEST(Uninstaller, TheProgramRunsAndClosesByItself)
{
    const QString executable = qEnvironmentVariable("KUVOLIA_UNINST");
    if (executable.isEmpty()) GTEST_SKIP() << "KUVOLIA_UNINST not set (run through ctest)";
    // The run without files proves the program creates nothing in an empty folder.
    for (bool withItems : {true, false}) {
        TempFolder program;
        if (withItems) MakeViewerFiles(program);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KUVOLIA_PROGRAM_FOLDER", program.path());
        // Offscreen lets the Qt program run with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(executable, {});
        // waitForFinished returns false after 20000 ms, so a program left open fails here.
        ASSERT_TRUE(process.waitForFinished(20000)) << "did not close by itself";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        if (withItems) ExpectOnlyKeptFilesRemain(program);
        else EXPECT_TRUE(QDir(program.path()).isEmpty());
    }
}
