#include "fileops/RenamePhoto.h"

#include "FileOpsFixture.h"
#include "fileops/FileCommands.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString Cache = QStringLiteral("program/Thumbnail/01/photos/");

// IMG_1.jpg with two Kvo files and cache files for all three, and a neighbour.
void makeTrip(FileOpsFixture& f)
{
    f.photo("IMG_1.jpg");
    f.photo("IMG_1_jpg.kvo");
    f.photo("IMG_1_jpg-003.kvo");
    f.photo("other.jpg", false);
}

QStringList tripFilesNamed(const QString& stem)
{
    return QStringList{"photos/" + stem + ".jpg", "photos/" + stem + "_jpg-003.kvo", "photos/" + stem + "_jpg.kvo",
                       "photos/other.jpg", Cache + stem + "_jpg-003_kvo.bmp", Cache + stem + "_jpg-003_kvo.dat",
                       Cache + stem + "_jpg.bmp", Cache + stem + "_jpg.dat", Cache + stem + "_jpg_kvo.bmp",
                       Cache + stem + "_jpg_kvo.dat"};
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

// The typed names the dialog refuses and keeps itself open for.
TEST(RejectedNameLines, RefusesSeparatorsControlCharactersAndDotNames)
{
    const QStringList forbidden{QStringLiteral("ファイル名に「\\/:*?\"<>|」の文字は使用できません。")};
    const struct { QString typed; bool refused; } cases[] = {
        {"trip", false}, {"trip.jpg", false}, {"", false}, {"旅行 2004.jpg", false}, {".hidden.jpg", false},
        {"a/b", true}, {"/", true}, {"a\\b", true}, {"a:b", true}, {"a*", true}, {"a?", true},
        {"a\"b", true}, {"<a>", true}, {"a|b", true}, {QString("a") + QChar(0) + "b", true},
        {"a\nb", true}, {".", true}, {"..", true},
    };
    for (const auto& c : cases) EXPECT_EQ(!RejectedNameLines(c.typed).isEmpty(), c.refused) << c.typed.toStdString();
    EXPECT_EQ(RejectedNameLines("a/b"), forbidden);
    EXPECT_EQ(RejectedNameLines("."), QStringList{"ファイル名に「.」は使用できません。"});
}

TEST(RenamePhotoRules, ExtensionCompletionAndQuestion)
{
    EXPECT_EQ(CompletedNewName("IMG_1.jpg", "trip"), "trip.jpg");
    EXPECT_EQ(CompletedNewName("IMG_1.jpg", "trip.png"), "trip.png");
    const struct { const char* from; const char* to; bool asks; } cases[] = {
        {"a.jpg", "a.jpeg", false}, {"a.jpg", "a.JPE", false}, {"a.jpeg", "a.jpg", false},
        {"a.JPG", "b.jpg", false}, {"a.jpg", "a.png", true}, {"a.jpg", "a", true}, {"a.tif", "a.tiff", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionChangeNeedsQuestion(c.from, c.to), c.asks) << c.from << " -> " << c.to;
    EXPECT_EQ(ExtensionQuestionLines("a.png"), (QStringList{"拡張子を「.png」に変更します。", "よろしいですか？"}));
    EXPECT_EQ(RenamedKvoName("IMG_1_jpg-003.kvo", "trip.jpg"), "trip_jpg-003.kvo");
    EXPECT_EQ(RenamedKvoName("IMG_1_jpg.kvo", "trip.JPEG"), "trip_JPEG.kvo");
}

// trip (no dot) becomes trip.jpg without a question; the Kvo files and every
// cache file follow; the list shows the new names.
TEST(RenameCommand, RenamesThePhotoWithItsKvoAndCacheFiles)
{
    FileOpsFixture f;
    makeTrip(f);
    f.display("IMG_1.jpg");
    ASSERT_EQ(f.tree(), sorted(tripFilesNamed("IMG_1")));
    f.view.typed = "trip";

    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(f.tree(), sorted(tripFilesNamed("trip")));
    EXPECT_EQ(ReadAll(f.file("photos/trip_jpg-003.kvo")), "bytes of IMG_1_jpg-003.kvo");
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
    EXPECT_EQ(f.state->DisplayedPhoto, "trip.jpg");
    EXPECT_TRUE(f.state->IgnoreNextFolderChange);
    // The default Kvo file stands for its photo in the list.
    EXPECT_EQ(f.listed(), (QStringList{"other.jpg", "trip_jpg-003.kvo", "trip_jpg.kvo"}));
    EXPECT_EQ(f.view.calls.mid(0, 3), (QStringList{"rename dialog IMG_1.jpg", "labels trip.jpg", "strip"}));
}

TEST(RenameCommand, ShowsTheNextPhotoWhenTheRenamedOneKeepsItsPlace)
{
    FileOpsFixture f;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) f.photo(name, false);
    f.display("b.jpg");
    f.view.typed = "bb";

    RenameCommand(*f.state, f.view, FileCommandOrigin::Menu);

    EXPECT_EQ(f.listed(), (QStringList{"a.jpg", "bb.jpg", "c.jpg"}));
    EXPECT_EQ(f.state->DisplayedIndex, 2);
    EXPECT_EQ(f.state->CurrentPhoto, 3);
    EXPECT_EQ(f.state->FolderPositions[1], 3);
    EXPECT_EQ(f.view.calls.last(), "open c.jpg");
}

// Each typed name that must not rename anything: the files stay exactly as
// they were and the user is told why (or, for the same name, nothing at all).
TEST(RenameCommand, RefusalsLeaveEveryFileAsItWas)
{
    const QString longName = QString(300, u'a');
    const QString kvoTooLong = QString(250, u'b');  // fits alone, not with "_jpg-003.kvo"
    const struct { QString typed; int answer; QString firstLine; } cases[] = {
        {"IMG_1.jpg", 1, ""},                                       // the same name: nothing to do
        {"img_1.jpg", 1, "入力されたファイル名は、すでに存在して"},  // the same file under another case
        {"other", 1, "入力されたファイル名は、すでに存在して"},
        {"OTHER.JPG", 1, "入力されたファイル名は、すでに存在して"},
        {"trip.png", 2, "拡張子を「.png」に変更します。"},           // question answered no
        {"", 1, ""},
        {"a/b", 1, ""},  // the dialog refuses these before they get here
        {QString("a") + QChar(0), 1, ""},
        {"..", 1, ""},
        {longName, 1, "入力されたファイル名は長すぎますので、"},
        {kvoTooLong, 1, "入力されたファイル名は長すぎますので、"},
    };
    for (const auto& c : cases) {
        FileOpsFixture f;
        makeTrip(f);
        f.display("IMG_1.jpg");
        const QStringList before = f.tree();
        f.view.typed = c.typed;
        f.dialogs.answers = {c.answer};

        RenameCommand(*f.state, f.view, FileCommandOrigin::Key);

        const std::string label = c.typed.left(20).toStdString();
        EXPECT_EQ(f.tree(), before) << label;
        EXPECT_EQ(f.state->DisplayedPhoto, "IMG_1.jpg") << label;
        EXPECT_EQ(f.dialogs.shown.isEmpty() ? QString() : f.dialogs.shown.first().first(), c.firstLine) << label;
    }
}

TEST(RenameCommand, ExtensionChangeHappensAfterYes)
{
    FileOpsFixture f;
    makeTrip(f);
    f.display("IMG_1.jpg");
    f.view.typed = "trip.png";
    f.dialogs.answers = {1};

    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_TRUE(QFileInfo::exists(f.file("photos/trip.png")));
    EXPECT_TRUE(QFileInfo::exists(f.file("photos/trip_png-003.kvo")));
    EXPECT_TRUE(QFileInfo::exists(f.file(Cache + "trip_png.bmp")));
    EXPECT_EQ(f.state->DisplayedPhoto, "trip.png");
}

// A Kvo file left by a deleted trip.jpg is replaced by the renamed photo's
// own, but goes to the trash rather than being lost.
TEST(RenameCommand, AnOrphanKvoFileOfTheNewNameGoesToTheTrash)
{
    FileOpsFixture f;
    makeTrip(f);
    f.write("photos/Trip_JPG.kvo", "orphan");
    f.display("IMG_1.jpg");
    f.view.typed = "trip";

    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(ReadAll(f.file("photos/trip_jpg.kvo")), "bytes of IMG_1_jpg.kvo");
    EXPECT_FALSE(QFileInfo::exists(f.file("photos/Trip_JPG.kvo")));
    EXPECT_EQ(ReadAll(f.file("data/Trash/files/Trip_JPG.kvo")), "orphan");
}

// When a Kvo file cannot take its new name (a folder has it), the photo, the
// Kvo files renamed before it and all cache files get their old names back.
TEST(RenameCommand, AFailedKvoRenameRollsEverythingBack)
{
    FileOpsFixture f;
    makeTrip(f);
    QDir().mkpath(f.file("photos/trip_jpg-003.kvo"));
    f.display("IMG_1.jpg");
    const QStringList before = f.tree();
    f.view.typed = "trip";

    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);

    EXPECT_EQ(f.tree(), before);
    EXPECT_EQ(f.state->DisplayedPhoto, "IMG_1.jpg");
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0], (QStringList{"Kuvo形式ファイル「IMG_1_jpg-003.kvo」の", "名前を変更できませんでしたので、",
                                               "写真のファイル名も元に戻しました。"}));
}

// A Kvo file on display renames its base photo after the renumber dialog's 99.
TEST(RenameCommand, KvoOnDisplayRenamesItsBasePhotoThroughTheRenumberDialog)
{
    FileOpsFixture f;
    makeTrip(f);
    f.display("IMG_1_jpg-003.kvo");
    f.view.typed = "trip";

    f.view.renumberResult = 2;
    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);
    EXPECT_EQ(f.view.calls, QStringList{"renumber"});

    f.view.renumberResult = 99;
    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);
    EXPECT_EQ(f.tree(), sorted(tripFilesNamed("trip")));
    EXPECT_EQ(f.state->DisplayedPhoto, "trip_jpg-003.kvo");
    EXPECT_TRUE(f.view.calls.contains("rename dialog IMG_1.jpg"));
}

TEST(RenameCommand, ExplainsItselfAndRefusesInPanoramaAndArchives)
{
    FileOpsFixture f;
    makeTrip(f);
    RenameCommand(*f.state, f.view, FileCommandOrigin::Key);  // the key map has explained it
    RenameCommand(*f.state, f.view, FileCommandOrigin::Menu);
    f.display("IMG_1.jpg");
    f.state->PanoramaMode = 1;
    RenameCommand(*f.state, f.view, FileCommandOrigin::Menu);
    f.state->PanoramaMode = 0;
    f.state->CurrentFolder = f.file("photos/a.zip/inner");
    RenameCommand(*f.state, f.view, FileCommandOrigin::Menu);

    ASSERT_EQ(f.dialogs.shown.size(), 3);
    EXPECT_EQ(f.dialogs.shown[0].first(), "このメニューは、現在表示されている写真の");
    EXPECT_EQ(f.dialogs.shown[1].first(), "パノラマモード時には、ファイル名の変更を");
    EXPECT_EQ(f.dialogs.shown[2].last(), "ファイル名を変更することができません。");
    EXPECT_TRUE(f.view.calls.isEmpty());
}
