#include "fileops/Trash.h"

#include "TrashFixture.h"
#include "platform/NativeNames.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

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

namespace {

// Files named by their bytes: the names under test need not be UTF-8.
void writeNative(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readNative(const QByteArray& path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return "(missing)";
    return file.readAll();
}

}  // namespace

// The info file records the path URL-escaped, so that a file manager puts
// back exactly the name that was trashed: a "%20" in a name stays "%20".
TEST(MoveToTrash, InfoFileRecordsThePathEscapedByteForByte)
{
    const struct { const char* label; QByteArray name, escaped; } cases[] = {
        {"percent", "100%20off.jpg", "100%2520off.jpg"},
        {"blanks", "my photo.jpg", "my%20photo.jpg"},
        {"non-ASCII", "写真.jpg", "%E5%86%99%E7%9C%9F.jpg"},
        {"newline", "two\nlines.jpg", "two%0Alines.jpg"},
        {"CP932 bytes", "\x83\x4A\x83\x81\x83\x89.JPG", "%83J%83%81%83%89.JPG"},
    };
    for (const auto& c : cases) {
        TrashFixture trash;
        QDir().mkpath(trash.file("photos"));
        const QByteArray folder = QFile::encodeName(trash.file("photos"));
        const QByteArray native = folder + "/" + c.name;
        writeNative(native, "photo");

        ASSERT_TRUE(MoveToTrash(NameFromNative(native))) << c.label;

        const QByteArray trashFolder = QFile::encodeName(trash.file("data/Trash"));
        EXPECT_EQ(readNative(native), "(missing)") << c.label;
        EXPECT_EQ(readNative(trashFolder + "/files/" + c.name), "photo") << c.label;
        const QByteArray info = readNative(trashFolder + "/info/" + c.name + ".trashinfo");
        const QList<QByteArray> lines = info.split('\n');
        ASSERT_GE(lines.size(), 3) << c.label;
        EXPECT_EQ(lines[0], "[Trash Info]") << c.label;
        EXPECT_EQ(lines[1].toStdString(), ("Path=" + folder + "/" + c.escaped).toStdString()) << c.label;
        EXPECT_EQ(QByteArray::fromPercentEncoding(lines[1].mid(5)).toStdString(), native.toStdString()) << c.label;
        EXPECT_TRUE(lines[2].startsWith("DeletionDate=")) << c.label;
        // Qt cannot remove a name that is not UTF-8 with the folder.
        ::unlink((trashFolder + "/files/" + c.name).constData());
        ::unlink((trashFolder + "/info/" + c.name + ".trashinfo").constData());
    }
}

// A second file of the same name gets a name of its own in the trash; each
// info file says where its file came from.
TEST(MoveToTrash, SameNameTwiceKeepsBoth)
{
    TrashFixture trash;
    const QString first = trash.write("one/a.jpg", "first");
    const QString second = trash.write("two/a.jpg", "second");

    ASSERT_TRUE(MoveToTrash(first));
    ASSERT_TRUE(MoveToTrash(second));

    const QStringList files = FilesIn(trash.file("data/Trash/files"));
    ASSERT_EQ(files.size(), 2);
    for (const QString& name : files) {
        const QByteArray info = ReadAll(trash.file("data/Trash/info/" + name + ".trashinfo"));
        const QString from = ReadAll(trash.file("data/Trash/files/" + name)) == "first" ? first : second;
        EXPECT_TRUE(info.contains("\nPath=" + TrashInfoPath(QFile::encodeName(from)) + "\n")) << name.toStdString();
    }
}

// A file on another file system goes to the trash at its top, so nothing
// is copied; the info file there names it relative to that top.
TEST(MoveToTrash, OtherFileSystemUsesTheTrashAtItsTop)
{
    TrashFixture trash;
    const QString usb = trash.file("usb");
    QDir().mkpath(usb);
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("tmpfs", QFile::encodeName(usb).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    const QString photo = trash.write("usb/DCIM/my photo.jpg", "photo");

    const bool moved = MoveToTrash(photo);

    const QString own = QStringLiteral("usb/.Trash-%1/").arg(::getuid());
    const QByteArray content = ReadAll(trash.file(own + "files/my photo.jpg"));
    const QByteArray info = ReadAll(trash.file(own + "info/my photo.jpg.trashinfo"));
    const bool homeTrashUsed = QFileInfo::exists(trash.file("data/Trash/files/my photo.jpg"));
    ::umount2(QFile::encodeName(usb).constData(), MNT_DETACH);
    EXPECT_TRUE(moved);
    EXPECT_EQ(content, "photo");
    EXPECT_TRUE(info.contains("\nPath=DCIM/my%20photo.jpg\n")) << info.constData();
    EXPECT_FALSE(homeTrashUsed);
}

// A trash at the top of a file system records paths from that top, the root
// of all included; the home trash records them whole.
TEST(MoveToTrash, RecordedPathIsRelativeToTheTopOfItsFileSystem)
{
    EXPECT_EQ(TrashRecordedPath("/media/card/DCIM/a.jpg", "/media/card"), "DCIM/a.jpg");
    EXPECT_EQ(TrashRecordedPath("/srv/a.jpg", "/"), "srv/a.jpg");
    EXPECT_EQ(TrashRecordedPath("/home/u/a.jpg", ""), "/home/u/a.jpg");
}
