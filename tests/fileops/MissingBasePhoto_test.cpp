#include "fileops/MissingBasePhoto.h"

#include "TrashFixture.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

TEST(MissingBasePhoto, QuestionsNameTheFiles)
{
    EXPECT_EQ(MissingBasePhotoLines("IMG_0001.JPG"),
              (QStringList{"元の画像ファイル", "IMG_0001.JPG", "が存在しません。",
                           "元の画像ファイルのある場所を指定しますか？"}));
    EXPECT_EQ(BasePhotoDialogTitle("IMG_0001_JPG-002.kvo"),
              "「IMG_0001_JPG-002.kvo」の元画像ファイルを指定");
    EXPECT_EQ(RecycleKvoLines("IMG_0001_JPG.kvo"),
              (QStringList{"Kuvo形式ファイル", "IMG_0001_JPG.kvo", "をごみ箱へ移動しますか？"}));
}

// Every companion of the missing trip.JPG, whatever the case of its name and
// with a gap in the numbers, moves beside the picked photo under its name;
// the Kvo files of other photos stay.
TEST(RelocateKvoCompanions, MovesEveryCompanionBesideThePickedPhoto)
{
    TempFolder dir;
    dir.write("old/trip_JPG.kvo", "default");
    dir.write("old/trip_JPG-001.kvo", "one");
    dir.write("old/trip_jpg-002.KVO", "two");
    dir.write("old/trip_JPG-005.kvo", "five");
    dir.write("old/trip_PNG.kvo", "another photo");
    dir.write("old/other_JPG.kvo", "another photo");
    dir.write("old/trip_JPG-001.txt", "not a Kvo file");
    const QString picked = dir.write("new/Renamed.jpeg", "photo");

    EXPECT_EQ(RelocateKvoCompanions(dir.file("old/trip_JPG-001.kvo"), picked),
              dir.file("new/Renamed_jpeg-001.kvo"));

    EXPECT_EQ(FilesIn(dir.file("new")),
              (QStringList{"Renamed.jpeg", "Renamed_jpeg-001.kvo", "Renamed_jpeg-002.KVO",
                           "Renamed_jpeg-005.kvo", "Renamed_jpeg.kvo"}));
    EXPECT_EQ(ReadAll(dir.file("new/Renamed_jpeg.kvo")), "default");
    EXPECT_EQ(ReadAll(dir.file("new/Renamed_jpeg-002.KVO")), "two");
    EXPECT_EQ(FilesIn(dir.file("old")),
              (QStringList{"other_JPG.kvo", "trip_JPG-001.txt", "trip_PNG.kvo"}));
}

// A target that exists, in any letter case, keeps its content and its
// companion stays behind; the companions after it still move.
TEST(RelocateKvoCompanions, NeverOverwritesAndGoesOnAfterARefusal)
{
    TempFolder dir;
    dir.write("old/trip_JPG.kvo", "default");
    dir.write("old/trip_JPG-001.kvo", "one");
    dir.write("old/trip_JPG-002.kvo", "two");
    dir.write("new/b_jpg.kvo", "kept");
    dir.write("new/B_JPG-001.KVO", "kept too");
    const QString picked = dir.write("new/b.jpg", "photo");

    EXPECT_EQ(RelocateKvoCompanions(dir.file("old/trip_JPG.kvo"), picked), QString());

    EXPECT_EQ(ReadAll(dir.file("new/b_jpg.kvo")), "kept");
    EXPECT_EQ(ReadAll(dir.file("new/B_JPG-001.KVO")), "kept too");
    EXPECT_EQ(FilesIn(dir.file("old")), (QStringList{"trip_JPG-001.kvo", "trip_JPG.kvo"}));
    EXPECT_EQ(ReadAll(dir.file("old/trip_JPG.kvo")), "default");
    EXPECT_EQ(ReadAll(dir.file("new/b_jpg-002.kvo")), "two");
}

TEST(RelocateKvoCompanions, NothingMovesWithoutAKvoFileOrAPickedPhoto)
{
    TempFolder dir;
    dir.write("old/trip_JPG.kvo", "default");
    const QString picked = dir.write("new/b.jpg", "photo");

    EXPECT_EQ(RelocateKvoCompanions(dir.file("old/trip_JPG.kvo"), QString()), QString());
    // A photo path is not a Kvo file: its companions are not "of a missing photo".
    EXPECT_EQ(RelocateKvoCompanions(dir.file("old/trip.JPG"), picked), QString());
    EXPECT_EQ(FilesIn(dir.file("old")), QStringList{"trip_JPG.kvo"});
    EXPECT_EQ(FilesIn(dir.file("new")), QStringList{"b.jpg"});
}

TEST(RecycleKvoFile, MovesTheFileIntoTheTrash)
{
    TrashFixture trash;
    const QString kvo = trash.write("photos/trip_JPG-003.kvo", "edits");
    trash.write("photos/trip_JPG.kvo", "other");

    ASSERT_TRUE(RecycleKvoFile(kvo));

    EXPECT_EQ(FilesIn(trash.file("photos")), QStringList{"trip_JPG.kvo"});
    EXPECT_EQ(ReadAll(trash.file("data/Trash/files/trip_JPG-003.kvo")), "edits");
    EXPECT_TRUE(QFileInfo(trash.file("data/Trash/info/trip_JPG-003.kvo.trashinfo")).isFile());

    EXPECT_FALSE(RecycleKvoFile(kvo));  // already gone
}
