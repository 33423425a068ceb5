#include "platform/SafeFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(WriteFileAtomically, WritesTheWholeFileAndNothingElse)
{
    const struct {
        const char* name;
        QByteArray old;  // empty: no old file
        QByteArray bytes;
    } cases[] = {
        {"new file", {}, "line 1\r\nline 2\r\n"},
        {"binary bytes", {}, QByteArray("\0\xff\r\n\x1a\0", 6)},
        {"empty content over a file", "old text", {}},
        {"shorter content over a longer file", QByteArray(5000, 'o'), "short"},
        {"longer content over a shorter file", "short", QByteArray(70000, 'n')},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const QString path = c.old.isEmpty() ? dir.file("a.dat") : dir.write("a.dat", c.old);
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes)) << c.name;
        EXPECT_EQ(ReadAll(path), c.bytes) << c.name;
        EXPECT_EQ(QFileInfo(path).size(), c.bytes.size()) << c.name;
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"a.dat"}) << c.name;
    }
}

TEST(WriteFileAtomically, AFailedWriteLeavesWhatWasThere)
{
    TempFolder dir;
    const QByteArray old = "old content that must survive\r\n";
    const QString path = dir.write("a.dat", old);
    const QString blocker = dir.write("plain-file", "not a folder");
    QDir().mkpath(dir.file("folder/inside"));

    bool overFull = true, belowFile = true, overFolder = true;
    {
        const FileSizeLimit fullDisk(16);
        overFull = WriteFileAtomically(path, QByteArray(4096, 'n'));
    }
    belowFile = WriteFileAtomically(blocker + "/a.dat", "x");
    overFolder = WriteFileAtomically(dir.file("folder"), "x");

    EXPECT_FALSE(overFull);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_FALSE(belowFile);
    EXPECT_EQ(ReadAll(blocker), "not a folder");
    EXPECT_FALSE(overFolder);
    EXPECT_TRUE(QFileInfo(dir.file("folder/inside")).isDir());
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"a.dat", "plain-file"}));  // no temporary files
}

// Size of a file in folder that process pid holds open; -1 when it holds
// none. Sees named and unnamed temporary files alike.
qint64 SizeOfFileBeingWritten(pid_t pid, const QString& folder)
{
    const QByteArray fdFolder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* fds = ::opendir(fdFolder.constData());
    if (!fds) return -1;
    qint64 size = -1;
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    while (const dirent* entry = ::readdir(fds)) {
        const QByteArray link = fdFolder + '/' + entry->d_name;
        char target[4096];
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        if (length <= 0) continue;
        const QByteArray name(target, int(length));
        struct stat info{};
        if (name.startsWith(prefix) && ::stat(link.constData(), &info) == 0)
            size = info.st_size;
    }
    ::closedir(fds);
    return size;
}

struct KilledWrite {
    bool stoppedMidWrite = false;  // killed while the temporary file was partly written
    qint64 sizeSeen = -1;          // of the temporary file when it was killed
    int status = 0;                // from waitpid
};

// A child process writes the payload to path; it is killed as soon as the
// temporary file holds some but not all of it.
KilledWrite KillWhileWriting(const QString& path, const QByteArray& payload)
{
    KilledWrite result;
    // /proc shows resolved paths.
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool written = WriteFileAtomically(path, payload);
        ::_exit(written ? 0 : 1);
    }
    if (child < 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &result.status, WNOHANG) == child) return result;  // finished first
        const qint64 size = SizeOfFileBeingWritten(child, folder);
        if (size >= payload.size()) break;  // written in full: too late for a mid-write kill
        if (size > 0) {
            ::kill(child, SIGKILL);
            result.sizeSeen = size;
            result.stoppedMidWrite = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &result.status, 0);
    return result;
}

TEST(WriteFileAtomically, AWriterKilledMidWriteLeavesTheOldFileWhole)
{
    TempFolder dir;
    QByteArray old;
    for (int i = 0; i < 2000; ++i) old += "settings line " + QByteArray::number(i) + "\r\n";
    const QString path = dir.write("Kuvolia-ini.dat", old);

    // A payload big enough that writing it takes a noticeable time; a larger
    // one is tried when the child got through the smaller one unseen.
    KilledWrite killed;
    for (const qsizetype megabytes : {256, 1024}) {
        const QByteArray payload(megabytes << 20, 'N');
        killed = KillWhileWriting(path, payload);
        if (killed.stoppedMidWrite) break;
        dir.write("Kuvolia-ini.dat", old);
    }
    ASSERT_TRUE(killed.stoppedMidWrite) << "the child finished writing before it could be killed";
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << "the child exited by itself after " << killed.sizeSeen << " bytes";
    EXPECT_EQ(WTERMSIG(killed.status), SIGKILL);

    // The name still holds the old file, whole. (Where the file system has
    // no unnamed temporary files, a named one may be left beside it.)
    EXPECT_EQ(QFileInfo(path).size(), old.size());
    EXPECT_EQ(ReadAll(path), old);
}

}  // namespace
