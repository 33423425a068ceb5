#include "fileops/MovePhoto.h"

#include "FileOpsFixture.h"
#include "folders/FolderTree.h"
#include "fileops/PhotoFiles.h"
#include "platform/FileMove.h"
#include "platform/NativeNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Cache = QStringLiteral("program/Thumbnail/01/photos/");

// The tree of the photo folder: the root and its sub-folders.
class MoveFixture : public FileOpsFixture {
public:
    FolderNode* node(const QString& text)
    {
        model = FolderTreeModel();
        FolderNode* root = RebuildTree(model, file("photos"), file("photos"), {file("photos"), true, {}});
        return text.isEmpty() ? root : root->FindChild(text);
    }
    FolderTreeModel model;
};

}  // namespace

// A strip cell dropped on a sub-folder: the photo, all its Kvo files and
// its cache files move; the strip is listed again.
TEST(DropStripEntry, MovesThePhotoWithItsKvoAndCacheFiles)
{
    MoveFixture f;
    f.photo("IMG_1.jpg");
    f.photo("IMG_1_jpg-001.kvo");
    f.photo("IMG_1_jpg-004.kvo", false);
    f.photo("keep.jpg", false);
    QDir().mkpath(f.file("photos/sub"));
    BuildPhotoList(*f.state);
    f.state->CurrentPhoto = 1;

    DropStripEntry(*f.state, f.view, f.model, f.node("sub"), 1);

    EXPECT_EQ(f.tree(), (QStringList{"photos/keep.jpg", "photos/sub/IMG_1.jpg", "photos/sub/IMG_1_jpg-001.kvo",
                                     "photos/sub/IMG_1_jpg-004.kvo", Cache + "sub/IMG_1_jpg-001_kvo.bmp",
                                     Cache + "sub/IMG_1_jpg-001_kvo.dat", Cache + "sub/IMG_1_jpg.bmp",
                                     Cache + "sub/IMG_1_jpg.dat"}));
    EXPECT_EQ(ReadAll(f.file("photos/sub/IMG_1.jpg")), "bytes of IMG_1.jpg");
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
    EXPECT_EQ(f.listed(), QStringList{"keep.jpg"});
    EXPECT_EQ(f.view.calls, QStringList{"strip"});
    EXPECT_TRUE(f.state->IgnoreNextFolderChange);
}

// A dragged Kvo file moves its base photo and every Kvo file of it after
// the six-line question; "no" moves nothing.
TEST(DropStripEntry, AKvoFileMovesItsBasePhotoAfterTheQuestion)
{
    for (const int answer : {2, 1}) {
        MoveFixture f;
        f.photo("IMG_1.jpg", false);
        f.photo("IMG_1_jpg.kvo", false);
        f.photo("IMG_1_jpg-002.kvo", false);
        QDir().mkpath(f.file("photos/sub"));
        BuildPhotoList(*f.state);
        ASSERT_EQ(f.listed(), (QStringList{"IMG_1_jpg-002.kvo", "IMG_1_jpg.kvo"}));
        const QStringList before = f.tree();
        f.dialogs.answers = {answer};

        DropStripEntry(*f.state, f.view, f.model, f.node("sub"), 1);

        ASSERT_EQ(f.dialogs.shown.size(), 1);
        EXPECT_EQ(f.dialogs.shown[0], MoveKvoQuestionLines("IMG_1_jpg-002.kvo", false));
        EXPECT_EQ(f.dialogs.shown[0][3], "元の写真ファイル「IMG_1.jpg」");
        if (answer == 2) {
            EXPECT_EQ(f.tree(), before);
            continue;
        }
        EXPECT_EQ(f.tree(), (QStringList{"photos/sub/IMG_1.jpg", "photos/sub/IMG_1_jpg-002.kvo",
                                         "photos/sub/IMG_1_jpg.kvo"}));
    }
}

// The view image dropped on a folder: the displayed photo moves, the unsaved
// edits are asked about first, and the display is cleared.
TEST(DropViewImage, MovesTheDisplayedPhotoAndClearsTheDisplay)
{
    MoveFixture f;
    f.photo("a.jpg");
    f.photo("b.jpg", false);
    QDir().mkpath(f.file("photos/sub"));
    f.display("a.jpg");

    DropViewImage(*f.state, f.view, f.model, f.node("sub"));

    EXPECT_EQ(f.tree(), (QStringList{"photos/b.jpg", "photos/sub/a.jpg", Cache + "sub/a_jpg.bmp",
                                     Cache + "sub/a_jpg.dat"}));
    EXPECT_FALSE(f.state->PhotoDisplayed());
    EXPECT_EQ(f.view.calls, (QStringList{"ask save", "blank", "strip", "open b.jpg"}));
}

// Drops that move nothing: the photo's own folder, a folder holding that
// name in any letter case, a photo inside an archive, beside the nodes.
TEST(MoveToTreeNode, RefusalsMoveNothing)
{
    const struct { const char* target; const char* source; const char* message; } cases[] = {
        {"", "a.jpg", "移動元と移動先のフォルダが同じです。"},
        {"sub", "a.jpg", "移動先に、すでに同名のファイルが存在"},
        {"sub", "gone.jpg", "書庫ファイル内の写真は移動することができません。"},
        {"nowhere", "a.jpg", ""},
    };
    for (const auto& c : cases) {
        MoveFixture f;
        f.photo("a.jpg");
        f.photo("a_jpg-001.kvo");
        f.photo("sub/A.JPG", false);
        const QStringList before = f.tree();
        FolderNode* node = f.node(c.target);

        EXPECT_FALSE(MoveToTreeNode(*f.state, f.view, f.model, node, f.file(QString("photos/") + c.source), false))
            << c.target;

        EXPECT_EQ(f.tree(), before) << c.target;
        EXPECT_EQ(f.dialogs.shown.isEmpty() ? QString() : f.dialogs.shown[0][0], QString::fromUtf8(c.message))
            << c.target;
    }
}

TEST(FileMove, NeverReplacesAnExistingFile)
{
    TempFolder dir;
    const QString a = dir.write("a.jpg", "a");
    const QString b = dir.write("b.jpg", "b");
    EXPECT_FALSE(RenameNoReplace(a, b));
    EXPECT_FALSE(CopyFileVerified(a, b));
    EXPECT_FALSE(MoveFileNoReplace(a, b).Moved);
    EXPECT_EQ(ReadAll(a), "a");
    EXPECT_EQ(ReadAll(b), "b");
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"a.jpg", "b.jpg"}));
    // A folder is not a file to move.
    QDir().mkpath(dir.file("folder"));
    EXPECT_FALSE(MoveFileNoReplace(dir.file("folder"), dir.file("moved")).Moved);
}

// A second file system, mounted for the test: a move there is a checked
// copy, and a copy that does not fit leaves the source whole and nothing
// at the destination.
class OtherFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        QDir().mkpath(dir.file("usb"));
        if (::mount("tmpfs", QFile::encodeName(dir.file("usb")).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs could be mounted here";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted) ::umount(QFile::encodeName(dir.file("usb")).constData());
    }
    TempFolder dir;
    bool mounted = false;
};

TEST_F(OtherFileSystem, MoveIsACheckedCopyKeepingTheFileTime)
{
    const QString source = dir.write("photos/a.jpg", QByteArray(20000, 'x'));
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'100'000'000);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup));  // from a read-only medium
    }
    const MoveOutcome moved = MoveFileNoReplace(source, dir.file("usb/a.jpg"));

    EXPECT_TRUE(moved.Moved);
    EXPECT_TRUE(moved.SourceRemoved);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(ReadAll(dir.file("usb/a.jpg")), QByteArray(20000, 'x'));
    EXPECT_EQ(QFileInfo(dir.file("usb/a.jpg")).lastModified(), time);
    EXPECT_TRUE(QFileInfo(dir.file("usb/a.jpg")).permissions() & QFile::WriteOwner);
    EXPECT_EQ(FilesIn(dir.file("usb")), QStringList{"a.jpg"});
}

TEST_F(OtherFileSystem, ACopyThatDoesNotFitLeavesTheSourceAndNoPartialFile)
{
    const QByteArray bytes(200000, 'y');  // larger than the 64k file system
    const QString source = dir.write("photos/big.jpg", bytes);

    const MoveOutcome moved = MoveFileNoReplace(source, dir.file("usb/big.jpg"));

    EXPECT_FALSE(moved.Moved);
    EXPECT_EQ(ReadAll(source), bytes);
    EXPECT_TRUE(FilesIn(dir.file("usb")).isEmpty()) << FilesIn(dir.file("usb")).join(", ").toStdString();
}

// The whole drop onto a photo folder on the other file system.
TEST_F(OtherFileSystem, DropMovesPhotoAndKvoFilesAcross)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.photo("a_jpg-001.kvo", false);
    f.state->PhotoFolderPath[1] = dir.path();
    f.state->CurrentFolder = f.file("photos");
    FolderTreeModel model;
    FolderNode* root = RebuildTree(model, dir.path(), dir.path(), {dir.path(), true, {}});
    BuildPhotoList(*f.state);

    ASSERT_TRUE(MoveToTreeNode(*f.state, f.view, model, root->FindChild("usb"), f.file("photos/a.jpg"), false));

    EXPECT_EQ(FilesIn(dir.file("usb")), (QStringList{"a.jpg", "a_jpg-001.kvo"}));
    EXPECT_EQ(ReadAll(dir.file("usb/a_jpg-001.kvo")), "bytes of a_jpg-001.kvo");
    EXPECT_TRUE(FilesIn(f.file("photos")).isEmpty());
}

// A photo in a folder that may not be changed: a read-only medium (a
// read-only tmpfs, as root) or a folder without write permission. The move
// becomes a copy, both files stay, and the user is told so.
TEST(MoveToTreeNode, ASourceThatCannotBeRemovedIsCopiedAndSaidSo)
{
    FileOpsFixture f;
    const QString card = f.file("photos/card");
    QDir().mkpath(card);
    QDir().mkpath(f.file("photos/dest"));
    const QByteArray native = QFile::encodeName(card);
    const bool root = geteuid() == 0;
    if (root && ::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    f.write("photos/card/a.jpg", "photo a");
    f.write("photos/card/a_jpg-001.kvo", "edits of a");
    const bool locked = root ? ::mount("tmpfs", native.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0
                             : ::chmod(native.constData(), 0555) == 0;
    f.state->CurrentFolder = card;
    FolderTreeModel model;
    FolderNode* top = RebuildTree(model, f.file("photos"), f.file("photos"), {f.file("photos"), true, {}});

    const bool moved = locked && MoveToTreeNode(*f.state, f.view, model, top->FindChild("dest"), card + "/a.jpg", false);

    const QStringList left = FilesIn(card);
    if (root) ::umount2(native.constData(), MNT_DETACH);
    else ::chmod(native.constData(), 0755);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(moved);
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>{SourceKeptLines("a.jpg")});
    EXPECT_EQ(left, (QStringList{"a.jpg", "a_jpg-001.kvo"}));
    EXPECT_EQ(FilesIn(f.file("photos/dest")), (QStringList{"a.jpg", "a_jpg-001.kvo"}));
    EXPECT_EQ(ReadAll(f.file("photos/dest/a.jpg")), "photo a");
}

// A photo named in CP932 bytes (as a camera writes them) moves by its bytes,
// and its Kvo file, named after those bytes, moves with it.
TEST(DropStripEntry, APhotoNamedInCp932MovesWithItsKvoFile)
{
    MoveFixture f;
    const QByteArray stem = "\x83\x4A\x83\x81\x83\x89";  // "カメラ"
    const QByteArray folder = QFile::encodeName(f.file("photos"));
    for (const QByteArray& name : {stem + ".JPG", stem + "_JPG-001.kvo"}) {
        const int fd = ::open((folder + "/" + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, name.constData(), size_t(name.size())), name.size());
        ::close(fd);
    }
    QDir().mkpath(f.file("photos/sub"));
    BuildPhotoList(*f.state);
    ASSERT_EQ(f.state->PhotoCount, 2);
    const int photo = NativeName(f.state->PhotoList[1].Name) == stem + ".JPG" ? 1 : 2;

    DropStripEntry(*f.state, f.view, f.model, f.node("sub"), photo);

    EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.shown.value(0).join(" ").toStdString();
    const QByteArray sub = folder + "/sub/";
    for (const QByteArray& name : {stem + ".JPG", stem + "_JPG-001.kvo"}) {
        struct stat info {};
        EXPECT_EQ(::stat((sub + name).constData(), &info), 0) << name.toHex().constData();
        EXPECT_NE(::stat((folder + "/" + name).constData(), &info), 0) << name.toHex().constData();
        ::unlink((sub + name).constData());  // Qt cannot remove the name with the folder
        ::unlink((folder + "/" + name).constData());
    }
}
