// Before and after a run: menu captions and marks, the refusals, the forced
// options of a date sort, and the main window brought to the new photos.
#include "transfer/TransferSetup.h"

#include "CameraFixture.h"

#include <gtest/gtest.h>

using namespace Transfer;

namespace {

class RecordingAfterView : public AfterTransferView {
public:
    void ShowPhotoFolderTree(int n) override { calls << QString("tree %1").arg(n); }
    void DrawStrip(int direction, bool refresh) override { calls << QString("strip %1 %2").arg(direction).arg(refresh); }
    void OpenPhoto(int index) override { calls << QString("open %1").arg(index); }
    QStringList calls;
};

class TransferSetupTest : public CameraFixture, public ::testing::Test {
protected:
    RecordingAfterView view;
};

const time_t June27 = LocalTime(2004, 6, 27);
const time_t June28 = LocalTime(2004, 6, 28);

}  // namespace

TEST_F(TransferSetupTest, MenuCaptionsAndMarks)
{
    Settings& s = *state;
    s.CameraName[1] = "EOS";
    s.CameraFolder[1] = camera;                // named and there
    s.CameraFolder[2] = camera;                // there but not named
    s.CameraName[3] = "Gone";
    s.CameraFolder[3] = file("card/unplugged");  // named, not there
    EXPECT_EQ(ToComputerCaption(s, 1), "◎「EOS」→選択中フォルダ");
    EXPECT_EQ(ToCameraCaption(s, 1), "◎選択中フォルダ→「EOS」");
    EXPECT_EQ(ToComputerCaption(s, 2), "×「デジタルカメラ２」→選択中フォルダ");
    EXPECT_EQ(ToCameraCaption(s, 3), "×選択中フォルダ→「Gone」");
}

TEST_F(TransferSetupTest, CameraNameFromFolder)
{
    EXPECT_EQ(CameraNameFromFolder("/media/user/EOS_DIGITAL/DCIM/100CANON"), "100CANON");
    EXPECT_EQ(CameraNameFromFolder("/media/user/CARD/"), "CARD");
    EXPECT_EQ(CameraNameFromFolder("/"), "/");  // the root is named by its whole path
    // 30 bytes counted as Shift-JIS: 15 full-width characters.
    EXPECT_EQ(CameraNameFromFolder("/m/" + QString(20, QChar(0x30AB))), QString(15, QChar(0x30AB)));
    EXPECT_EQ(CameraNameFromFolder("/m/" + QString(40, u'x')), QString(30, u'x'));
}

TEST_F(TransferSetupTest, StartRefusals)
{
    ViewerState& s = *state;
    s.CameraFolder[1] = camera;
    EXPECT_TRUE(StartRefusal(s, 1, Mode::ToComputer).isEmpty());

    s.CurrentFolder.clear();
    EXPECT_EQ(StartRefusal(s, 1, Mode::ToComputer), QStringList({"転送先のフォルダが選択されていません。"}));
    EXPECT_EQ(StartRefusal(s, 1, Mode::ToCamera), QStringList({"転送元のフォルダが選択されていません。"}));

    s.CurrentFolder = computer;
    s.CameraFolder[2] = file("card/unplugged");
    EXPECT_EQ(StartRefusal(s, 2, Mode::ToComputer).value(0), "設定したフォルダがデジタルカメラ上に見つかりません。");

    s.CurrentFolder = computer + "/photos.zip/2004";  // a folder inside an archive
    EXPECT_EQ(StartRefusal(s, 1, Mode::ToComputer),
              QStringList({"書庫(ZIP)ファイル内に", "写真を転送することはできません。"}));
    EXPECT_EQ(StartRefusal(s, 1, Mode::ToCamera), QStringList({"書庫(ZIP)ファイル内の写真を", "転送することはできません。"}));
}

TEST_F(TransferSetupTest, SortRefusalsAndQuestion)
{
    ViewerState& s = *state;
    EXPECT_TRUE(SortRefusal(s).isEmpty());
    s.PhotoFolderNo = 0;
    EXPECT_EQ(SortRefusal(s).value(0), "このメニューは、選択中フォルダ内に");
    s.PhotoFolderNo = 1;
    s.CurrentFolder = computer + "/a.zip/x";
    EXPECT_EQ(SortRefusal(s), QStringList({"書庫(ZIP)ファイル内の写真は", "振り分けることができません。"}));
    EXPECT_EQ(SortQuestion(computer).value(0), "選択中フォルダ「photos」");
    EXPECT_EQ(SortQuestion("/").value(0), "選択中フォルダ「/」");
}

TEST_F(TransferSetupTest, ForcedSortOptionsComeBack)
{
    Settings& s = *state;
    s.TransferLockedPhotos = 0;
    s.TransferMovies = 0;
    s.TransferMakeDateFolders = 0;
    {
        ForcedSortOptions forced(s);
        EXPECT_EQ(s.TransferLockedPhotos + s.TransferMovies + s.TransferMakeDateFolders, 3);
    }
    EXPECT_EQ(s.TransferLockedPhotos + s.TransferMovies + s.TransferMakeDateFolders, 0);
}

// With date folders the main window goes to the folder of the earliest
// photo and remembers it for the photo folder; the tree is rebuilt.
TEST_F(TransferSetupTest, AfterwardsTheDateFolderOfTheEarliestPhotoShows)
{
    put(camera, "late.jpg", June28);
    put(camera, "early.jpg", June27);
    state->TransferMakeDateFolders = 1;
    state->FolderPositions[1] = 7;
    Engine e(*state, Mode::ToComputer, camera, computer);
    e.Start();
    e.RunAll();
    ASSERT_TRUE(ShowTransferred(*state, e, view));

    EXPECT_EQ(state->CurrentFolder, computer + "/04-0627");
    EXPECT_EQ(state->FolderLastPath[1], computer + "/04-0627");
    EXPECT_EQ(state->FolderPositions[1], 1);
    ASSERT_EQ(state->PhotoCount, 1);
    EXPECT_EQ(state->PhotoList[1].Name, "early.jpg");
    EXPECT_EQ(view.calls, QStringList({"tree 1", "strip 1 1", "open 1"}));
}

// Without date folders, in a name-sorted folder: the copied photo with the
// smallest name is the one opened, wherever it sorts among the old ones.
TEST_F(TransferSetupTest, AfterwardsTheSmallestCopiedNameShows)
{
    put(computer, "a_old.jpg", June27);
    put(computer, "z_old.jpg", June27);
    put(camera, "p_new.jpg", June28);
    put(camera, "m_new.jpg", June28);
    state->TransferMakeDateFolders = 0;
    state->SortOrder = 1;
    Engine e(*state, Mode::ToComputer, camera, computer);
    e.Start();
    e.RunAll();
    ASSERT_TRUE(ShowTransferred(*state, e, view));

    EXPECT_EQ(state->CurrentFolder, computer);
    ASSERT_EQ(state->PhotoCount, 4);
    EXPECT_EQ(state->PhotoList[size_t(state->CurrentPhoto)].Name, "m_new.jpg");
    EXPECT_EQ(state->FolderPositions[1], state->CurrentPhoto);
    EXPECT_EQ(view.calls, QStringList({"strip 1 1", QString("open %1").arg(state->CurrentPhoto)}));
}

// Nothing transferred, or a transfer onto the camera: the window stays.
TEST_F(TransferSetupTest, AfterwardsNothingWhenNoFileArrived)
{
    Engine empty(*state, Mode::ToComputer, camera, computer);
    empty.Start();
    empty.RunAll();
    EXPECT_FALSE(ShowTransferred(*state, empty, view));
    put(computer, "a.jpg", June27);
    Engine toCamera(*state, Mode::ToCamera, computer, camera);
    toCamera.Start();
    toCamera.RunAll();
    EXPECT_FALSE(ShowTransferred(*state, toCamera, view));
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(state->CurrentFolder, computer);
}
