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
