#include "fileops/FileCommands.h"

#include "FileOpsFixture.h"
#include "platform/NativeNames.h"

#include <gtest/gtest.h>

namespace {
const QString Cache = QStringLiteral("program/Thumbnail/01/photos/");
}

// The photo goes to the trash (restorable: its info file is there), its
// cache files go, its Kvo files stay; the list is read again and the photo
// now under the selection opens.
TEST(DeleteCommand, TrashesThePhotoAndItsCacheButKeepsItsKvoFiles)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.photo("b.jpg");
    f.photo("b_jpg-001.kvo");
    f.photo("c.jpg", false);
    f.display("b.jpg");
    f.dialogs.answers = {1};

    DeleteCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(f.tree(), (QStringList{"data/Trash/files/b.jpg", "photos/a.jpg", "photos/b_jpg-001.kvo", "photos/c.jpg",
                                     Cache + "b_jpg-001_kvo.bmp", Cache + "b_jpg-001_kvo.dat"}));
    EXPECT_TRUE(QFileInfo(f.file("data/Trash/info/b.jpg.trashinfo")).isFile());
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>{DeleteQuestionLines("b.jpg")});
    EXPECT_EQ(DeleteQuestionLines("b.jpg"),
              (QStringList{"現在表示されている写真", "「b.jpg」", "をごみ箱へ移動します。"}));
    // A camera's CP932 name is asked about as the camera meant it.
    EXPECT_EQ(DeleteQuestionLines(NameFromNative("\x83\x4A\x83\x81\x83\x89.JPG")).value(1), "「カメラ.JPG」");
    EXPECT_FALSE(f.state->PhotoDisplayed());
    EXPECT_TRUE(f.state->IgnoreNextFolderChange);
    EXPECT_EQ(f.listed(), (QStringList{"a.jpg", "b_jpg-001.kvo", "c.jpg"}));
    EXPECT_EQ(f.view.calls, (QStringList{"blank", "strip", "open b_jpg-001.kvo"}));
}

// The last photo deleted: the selection moves back onto the new last entry;
// a Kvo file on display goes alone, its photo stays.
TEST(DeleteCommand, AKvoFileGoesAloneAndTheSelectionStaysInTheList)
{
    FileOpsFixture f;
    f.photo("a.jpg", false);
    f.photo("a_jpg-002.kvo");
    f.display("a_jpg-002.kvo");
    ASSERT_EQ(f.state->CurrentPhoto, 2);
    f.dialogs.answers = {1};

    DeleteCommand(*f.state, f.view, FileCommandOrigin::Menu);

    EXPECT_EQ(f.tree(), (QStringList{"data/Trash/files/a_jpg-002.kvo", "photos/a.jpg"}));
    EXPECT_EQ(f.dialogs.shown[0], (QStringList{"現在表示されている写真の", "Kuvo形式ファイル a_jpg-002.kvo",
                                               "をごみ箱へ移動します。", "（元の写真ファイルは残ります）"}));
    EXPECT_EQ(f.state->CurrentPhoto, 1);
    EXPECT_EQ(f.view.calls.last(), "open a.jpg");
}

// No trash can be made: the user hears which file stayed, and it is whole.
TEST(DeleteCommand, WithoutATrashTheFileStaysAndTheUserIsTold)
{
    FileOpsFixture f;
    f.write("data", "a file where the data folder should be");
    f.photo("b.jpg");
    f.display("b.jpg");
    const QStringList before = f.tree();
    f.dialogs.answers = {1};

    DeleteCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(f.tree(), before);
    EXPECT_EQ(ReadAll(f.file("photos/b.jpg")), "bytes of b.jpg");
    ASSERT_EQ(f.dialogs.shown.size(), 2);
    EXPECT_EQ(f.dialogs.shown[1][0], "ファイル「b.jpg」を");
    // Listed again all the same: the photo shows up again.
    EXPECT_EQ(f.view.calls, (QStringList{"blank", "strip", "open b.jpg"}));
}

TEST(DeleteCommand, NoAnswerPanoramaAndArchiveChangeNothing)
{
    FileOpsFixture f;
    f.photo("b.jpg");
    DeleteCommand(*f.state, f.view, FileCommandOrigin::Menu);  // no photo: the menu explains
    f.display("b.jpg");
    const QStringList before = f.tree();
    f.dialogs.answers = {2};
    DeleteCommand(*f.state, f.view, FileCommandOrigin::Key);
    f.state->PanoramaMode = 2;
    DeleteCommand(*f.state, f.view, FileCommandOrigin::Key);
    f.state->PanoramaMode = 0;
    f.state->CurrentFolder = f.file("photos/a.zip");
    DeleteCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(f.tree(), before);
    ASSERT_EQ(f.dialogs.shown.size(), 4);
    EXPECT_EQ(f.dialogs.shown[0], (QStringList{"このメニューは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"}));
    EXPECT_EQ(f.dialogs.shown[2][0], "パノラマモード時には、写真ファイルの削除を");
    EXPECT_EQ(f.dialogs.shown[3], (QStringList{"書庫(ZIP)ファイル内の写真は", "削除することができません。"}));
    EXPECT_TRUE(f.state->PhotoDisplayed());
    EXPECT_TRUE(f.view.calls.isEmpty());
}
