// Transfers onto a small disk that fills up halfway: a tmpfs of a few
// hundred kilobytes mounted by the test (root only; skipped otherwise).
#include "transfer/TransferEngine.h"

#include "CameraFixture.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Transfer;

namespace {

class SmallDisk {
public:
    // Mounts a tmpfs of the given size at folder (made when missing).
    SmallDisk(const QString& folder, const char* size) : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        const QByteArray options = QByteArray("size=") + size;
        if (::geteuid() != 0) {
            reason_ = "not running as root";
            return;
        }
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) != 0) {
            reason_ = "mount failed: " + std::string(strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
    std::string reason_;
};

class TransferFullDiskTest : public CameraFixture, public ::testing::Test {};

const time_t June28 = LocalTime(2004, 6, 28);

}  // namespace

// Camera to a small disk: the photos that fit arrive whole, the one that
// does not leaves nothing behind, the camera keeps all of them.
TEST_F(TransferFullDiskTest, CameraToAFullDisk)
{
    const SmallDisk disk(computer, "400k");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: " << disk.Reason();
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (const QString& name : names) put(camera, name, June28, QByteArray(150000, name[0].toLatin1()));
    state->TransferMakeDateFolders = 0;
    Engine e(*state, Mode::ToComputer, camera, computer);
    e.Start();
    e.Files = names;
    e.RunAll();

    EXPECT_TRUE(e.Cancel);
    EXPECT_EQ(dialogs.shown, QList<QStringList>({CopyFailedLines()}));
    EXPECT_EQ(tree(computer), QStringList({"a.jpg", "b.jpg"}));
    for (const QString& name : tree(computer))
        EXPECT_EQ(ReadAll(computer + "/" + name), QByteArray(150000, name[0].toLatin1())) << name;
    EXPECT_EQ(tree(camera), names);
    for (const QString& name : names) EXPECT_EQ(ReadAll(camera + "/" + name).size(), 150000) << name;
}

// Sorting where the date folder is another, small disk: each photo is
// copied and checked before its original is deleted, so the photo that
// does not fit stays where it was, whole.
TEST_F(TransferFullDiskTest, SortOntoAFullDiskKeepsTheSource)
{
    const SmallDisk disk(computer + "/04-0628", "400k");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: " << disk.Reason();
    const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
    for (const QString& name : names) put(computer, name, June28, QByteArray(150000, name[0].toLatin1()));
    put(computer, "c_jpg.kvo", June28, "kvo of c");
    state->TransferLockedPhotos = state->TransferMovies = state->TransferMakeDateFolders = 1;
    Engine e(*state, Mode::SortByDate, computer, computer);
    e.Start();
    e.Files = names;
    e.RunAll();

    EXPECT_TRUE(e.Cancel);
    EXPECT_EQ(dialogs.shown, QList<QStringList>({CopyFailedLines()}));
    EXPECT_EQ(tree(computer), QStringList({"04-0628/a.jpg", "04-0628/b.jpg", "c.jpg", "c_jpg.kvo"}));
    EXPECT_EQ(ReadAll(computer + "/c.jpg"), QByteArray(150000, 'c'));
    EXPECT_EQ(ReadAll(computer + "/04-0628/b.jpg"), QByteArray(150000, 'b'));
}

// A second transfer onto a full disk, answered 全て上書き: the new copy is
// made beside the old photo first, and as it does not fit the old photo
// stays where it was (not in the trash of that same disk), and the date
// folder the failed run made is gone again.
TEST_F(TransferFullDiskTest, OverwriteOnAFullDiskKeepsTheOldPhoto)
{
    const SmallDisk disk(computer, "400k");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: " << disk.Reason();
    QDir().mkpath(computer + "/04-0628");
    put(computer, "04-0628/IMG_0010.JPG", June28, QByteArray(150000, 'o'));
    put(computer, "filler.bin", June28, QByteArray(200000, 'f'));
    put(camera, "IMG_0010.JPG", June28, QByteArray(150000, 'n'));
    put(camera, "IMG_0011.JPG", LocalTime(2004, 6, 29), QByteArray(150000, 'm'));
    state->TransferMakeDateFolders = 1;
    dialogs.answers = {AnswerOverwriteAll};
    Engine e(*state, Mode::ToComputer, camera, computer);
    e.Start();
    e.Files = {"IMG_0011.JPG", "IMG_0010.JPG"};
    e.RunAll();
    ASSERT_EQ(dialogs.shown, QList<QStringList>({CopyFailedLines()}));
    EXPECT_FALSE(QFileInfo::exists(computer + "/04-0629"));

    e.Start();
    e.Files = {"IMG_0010.JPG", "IMG_0011.JPG"};
    e.RunAll();

    EXPECT_TRUE(e.Cancel);
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[1], OverwriteQuestionLines("IMG_0010.JPG", Mode::ToComputer));
    EXPECT_EQ(dialogs.shown[2], CopyFailedLines());
    EXPECT_EQ(tree(computer), QStringList({"04-0628/IMG_0010.JPG", "filler.bin"}));
    EXPECT_EQ(ReadAll(computer + "/04-0628/IMG_0010.JPG"), QByteArray(150000, 'o'));
    EXPECT_EQ(tree(camera), QStringList({"IMG_0010.JPG", "IMG_0011.JPG"}));
}

// Where the new copy fits, the old photo goes to the trash of its disk and
// the new one takes its place.
TEST_F(TransferFullDiskTest, OverwriteThatFitsTrashesTheOldPhoto)
{
    const SmallDisk disk(computer, "400k");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: " << disk.Reason();
    put(computer, "img_0010.jpg", June28, QByteArray(100000, 'o'));
    put(camera, "IMG_0010.JPG", June28, QByteArray(100000, 'n'));
    state->TransferMakeDateFolders = 0;
    dialogs.answers = {AnswerOverwrite};
    Engine e(*state, Mode::ToComputer, camera, computer);
    e.Start();
    e.RunAll();

    EXPECT_FALSE(e.Cancel);
    const QString own = QStringLiteral(".Trash-%1/").arg(::getuid());
    EXPECT_EQ(tree(computer), QStringList({own + "files/img_0010.jpg", own + "info/img_0010.jpg.trashinfo",
                                           "IMG_0010.JPG"}));
    EXPECT_EQ(ReadAll(computer + "/IMG_0010.JPG"), QByteArray(100000, 'n'));
    EXPECT_EQ(ReadAll(computer + "/" + own + "files/img_0010.jpg"), QByteArray(100000, 'o'));
}
