// The transfer engine on real folders: which files arrive where, with
// which times, what the overwrite answers do, and what is left on both
// disks when something goes wrong.
#include "transfer/TransferEngine.h"
#include "transfer/TransferRules.h"

#include "CameraFixture.h"
#include "platform/NativeNames.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <unistd.h>

using namespace Transfer;

namespace {

const time_t June28 = LocalTime(2004, 6, 28, 9);
const time_t June28Late = LocalTime(2004, 6, 28, 18);
const time_t June29 = LocalTime(2004, 6, 29);
const time_t June27 = LocalTime(2004, 6, 27);

class TransferEngineTest : public CameraFixture, public ::testing::Test {
protected:
    // The camera of the brief: JPEG under three spellings, a TIFF, a movie,
    // a locked photo, a Kvo file, a text file, a folder and a link.
    void fillCamera()
    {
        put(camera, "IMG_0001.JPG", June28Late);
        put(camera, "IMG_0002.JPEG", June28);
        put(camera, "IMG_0003.Tiff", June29);
        put(camera, "MVI_0004.avi", June27);
        ::chmod(QFile::encodeName(put(camera, "IMG_0005.JPG", June29)).constData(), 0444);
        put(camera, "IMG_0001_JPG.kvo", June28);
        put(camera, "readme.txt", June28);
        QDir(camera).mkdir("SUB.JPG");
        QFile::link(camera + "/IMG_0001.JPG", camera + "/LINK.JPG");
    }

    // The engine with its files in a fixed order (the folder's own order
    // is whatever the file system says).
    Engine& engine(Mode mode, const QString& from, const QString& to, QStringList order = {})
    {
        engine_ = std::make_unique<Engine>(*state, mode, from, to);
        engine_->Start();
        if (!order.isEmpty()) {
            order.sort();
            QStringList listed = engine_->Files;
            listed.sort();
            EXPECT_EQ(listed, order) << "the folder lists other files";
        }
        return *engine_;
    }
    void setOrder(const QStringList& order) { engine_->Files = order; }

    std::unique_ptr<Engine> engine_;
};

}  // namespace

TEST(TransferRules, AdmittedNamesByShortenedExtension)
{
    struct Case {
        const char* name;
        bool photo, movie;
    };
    const Case cases[] = {
        {"a.JPG", true, true},   {"a.jpeg", true, true},  {"a.JPE", true, true},   {"a.Tiff", true, true},
        {"a.tif", true, true},   {"a.BMP", true, true},   {"a.avi", false, true},  {"a.MOV", false, true},
        {"a.mpeg", false, true}, {"a.mpg", false, true},  {"a.kvo", false, false}, {"a.png", false, false},
        {"jpg", false, false},   {"a.jp", false, false},  {"a.jpg.txt", false, false},
        {"a.DNG", true, true},   {"a.CR3", true, true},   {"a.nef", true, true},   {"a.ARW", true, true},
        {"a.raf", true, true},   {"a.rw2", true, true},   {"a.dngx", true, true},  {"a.raw", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAdmittedName(c.name, false), c.photo) << c.name;
        EXPECT_EQ(IsAdmittedName(c.name, true), c.movie) << c.name;
    }
}

TEST(TransferRules, CountLineAndProgress)
{
    EXPECT_EQ(CountLine(5, "IMG_0001.JPG"), "あと５枚です 「IMG_0001.JPG」を転送");
    EXPECT_EQ(CountLine(1, "a.jpg"), "あと１枚です 「a.jpg」を転送");
    EXPECT_EQ(CountLine(9, "a.jpg"), "あと９枚です 「a.jpg」を転送");
    EXPECT_EQ(CountLine(10, "a.jpg"), "あと10枚です 「a.jpg」を転送");
    EXPECT_EQ(CountLine(12, "a.jpg"), "あと12枚です 「a.jpg」を転送");
    EXPECT_EQ(ProgressPercent(3, 3), 0);
    EXPECT_EQ(ProgressPercent(2, 3), 33);   // 100 - 66.7 rounded
    EXPECT_EQ(ProgressPercent(1, 3), 100);  // the last file shows a full bar
    EXPECT_EQ(ProgressPercent(1, 200), 100);
    EXPECT_EQ(ProgressPercent(3, 200), 98);  // 100 - trunc(1.5 + 0.5)
    EXPECT_EQ(CaptionStep(0), "転送しています。。");
    EXPECT_EQ(CaptionStep(1), "転送しています。。。");
    EXPECT_EQ(CaptionStep(2), "転送しています。");
    EXPECT_EQ(CaptionStep(3), "転送しています。。");
}

TEST(TransferRules, DateFolderNames)
{
    EXPECT_EQ(DateFolderNameFromTime(LocalTime(2004, 6, 28)), "04-0628");
    EXPECT_EQ(DateFolderNameFromTime(LocalTime(2010, 12, 1)), "10-1201");
    EXPECT_EQ(DateFolderNameFromTime(LocalTime(1999, 1, 9)), "99-0109");
    EXPECT_EQ(DateFolderName("/no/such/file.jpg"), "00-0000");
}

// Camera to computer with each set of options: the exact files on both
// sides, each copy with its original time.
TEST_F(TransferEngineTest, CameraToComputerTakesTheAdmittedFilesOnly)
{
    struct Case {
        uint8_t locked, movies, dateFolders;
        QStringList arrived;
    };
    const Case cases[] = {
        {0, 1, 1, {"04-0627/MVI_0004.avi", "04-0628/IMG_0001.JPG", "04-0628/IMG_0002.JPEG", "04-0629/IMG_0003.Tiff"}},
        {1, 0, 0, {"IMG_0001.JPG", "IMG_0002.JPEG", "IMG_0003.Tiff", "IMG_0005.JPG"}},
        {1, 1, 1,
         {"04-0627/MVI_0004.avi", "04-0628/IMG_0001.JPG", "04-0628/IMG_0002.JPEG", "04-0629/IMG_0003.Tiff",
          "04-0629/IMG_0005.JPG"}},
    };
    fillCamera();
    const QStringList cameraBefore = tree(file("card"));
    for (const Case& c : cases) {
        QDir(computer).removeRecursively();
        QDir().mkpath(computer);
        state->TransferLockedPhotos = c.locked;
        state->TransferMovies = c.movies;
        state->TransferMakeDateFolders = c.dateFolders;
        Engine& e = engine(Mode::ToComputer, camera, computer);
        e.RunAll();

        EXPECT_EQ(tree(computer), c.arrived) << int(c.locked) << int(c.movies) << int(c.dateFolders);
        for (const QString& relative : c.arrived) {
            const QString name = QFileInfo(relative).fileName();
            EXPECT_EQ(ReadAll(computer + "/" + relative), ReadAll(camera + "/" + name)) << relative;
            EXPECT_EQ(ModifiedTime(computer + "/" + relative), ModifiedTime(camera + "/" + name)) << relative;
        }
        EXPECT_EQ(e.Remaining, 0);
        EXPECT_FALSE(e.Cancel);
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
    EXPECT_EQ(tree(file("card")), cameraBefore) << "the camera keeps every file";
}

// A RAW+JPEG pair from one shot lands in one date folder, side by side.
TEST_F(TransferEngineTest, RawAndJpegOfOneShotLandTogether)
{
    put(camera, "IMG_0007.JPG", June28Late);
    put(camera, "IMG_0007.CR3", June28Late);
    put(camera, "DSC_0008.NEF", June29);
    state->TransferMakeDateFolders = 1;
    engine(Mode::ToComputer, camera, computer).RunAll();
    EXPECT_EQ(tree(computer), QStringList({"04-0628/IMG_0007.CR3", "04-0628/IMG_0007.JPG", "04-0629/DSC_0008.NEF"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The first file to show: with date folders the earliest still photo (a
// movie only when it came first), by name in a name-sorted folder.
TEST_F(TransferEngineTest, FirstFileFollowsDatesOrNames)
{
    fillCamera();
    state->TransferLockedPhotos = 1;
    struct Case {
        uint8_t dateFolders, sortOrder;
        QStringList order;
        QString first;
    };
    const QStringList movieFirst{"MVI_0004.avi", "IMG_0003.Tiff", "IMG_0001.JPG", "IMG_0002.JPEG", "IMG_0005.JPG"};
    const QStringList movieLater{"IMG_0003.Tiff", "IMG_0001.JPG", "MVI_0004.avi", "IMG_0005.JPG", "IMG_0002.JPEG"};
    const Case cases[] = {
        {1, 1, movieLater, "04-0628/IMG_0002.JPEG"},  // the earliest photo; the earlier movie does not count
        {1, 1, movieFirst, "04-0627/MVI_0004.avi"},   // the very first file handled stands
        {0, 1, movieLater, "IMG_0001.JPG"},           // the smallest name
        {0, 2, movieLater, "IMG_0002.JPEG"},          // the earliest time, by name
    };
    for (const Case& c : cases) {
        QDir(computer).removeRecursively();
        QDir().mkpath(computer);
        state->TransferMakeDateFolders = c.dateFolders;
        state->SortOrder = c.sortOrder;
        Engine& e = engine(Mode::ToComputer, camera, computer, c.order);
        setOrder(c.order);
        e.RunAll();
        const QString expected = c.dateFolders ? computer + "/" + c.first : c.first;
        EXPECT_EQ(e.FirstFile, expected) << int(c.dateFolders) << " " << int(c.sortOrder);
    }
}

// Computer to camera: never date folders, no first file, nothing to trash
// note in the question.
TEST_F(TransferEngineTest, ComputerToCameraCopiesFlatAndAsksWithoutTheTrashNote)
{
    put(computer, "a.jpg", June28);
    put(computer, "b.jpg", June29);
    put(camera, "B.JPG", June27, "old");
    state->TransferMakeDateFolders = 1;
    dialogs.answers = {2};
    Engine& e = engine(Mode::ToCamera, computer, camera);
    setOrder({"a.jpg", "b.jpg"});
    e.RunAll();

    EXPECT_EQ(tree(camera), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(ReadAll(camera + "/b.jpg"), "bytes of b.jpg");
    EXPECT_EQ(trashed(), QStringList({"B.JPG"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], OverwriteQuestionLines("b.jpg", Mode::ToCamera));
    EXPECT_EQ(dialogs.shown[0].size(), 3);
    EXPECT_TRUE(e.FirstFile.isEmpty());
}

// Each answer of the overwrite question, with three files already there:
// what is asked, what is replaced, what goes to the trash.
TEST_F(TransferEngineTest, OverwriteAnswers)
{
    struct Case {
        std::deque<int> answers;
        int questions;
        QStringList replaced;  // of x.jpg, y.jpg, z.jpg
    };
    const Case cases[] = {
        {{1, 1, 1}, 3, {}},                             // いいえ: asked again each time
        {{2, 1, 2}, 3, {"x.jpg", "z.jpg"}},             // 上書き for one file only
        {{1, 3}, 2, {}},                                // 全ていいえ: never asked again
        {{1, 4}, 2, {"y.jpg", "z.jpg"}},                // 全て上書き: the rest replaced unasked
        {{0, 0, 0}, 3, {}},                             // closed with Esc: like いいえ
    };
    for (const Case& c : cases) {
        QDir(computer).removeRecursively();
        QDir(camera).removeRecursively();
        QDir(file("data")).removeRecursively();
        QDir().mkpath(computer);
        QDir().mkpath(camera);
        for (const char* name : {"x.jpg", "y.jpg", "z.jpg", "w.jpg"}) put(camera, name, June28);
        for (const char* name : {"x.jpg", "y.jpg", "z.jpg"}) put(computer, name, June27, "old " + QByteArray(name));
        dialogs.shown.clear();
        dialogs.answers = c.answers;
        state->TransferMakeDateFolders = 0;
        Engine& e = engine(Mode::ToComputer, camera, computer);
        setOrder({"w.jpg", "x.jpg", "y.jpg", "z.jpg"});
        e.RunAll();

        EXPECT_EQ(dialogs.shown.size(), c.questions) << c.questions;
        for (const QStringList& lines : dialogs.shown) EXPECT_EQ(lines.size(), 4) << "with the trash note";
        for (const char* name : {"x.jpg", "y.jpg", "z.jpg"}) {
            const bool replaced = c.replaced.contains(name);
            EXPECT_EQ(ReadAll(computer + "/" + name), replaced ? "bytes of " + QByteArray(name) : "old " + QByteArray(name))
                << name;
        }
        EXPECT_EQ(trashed(), c.replaced);
        EXPECT_EQ(ReadAll(computer + "/w.jpg"), "bytes of w.jpg");
        EXPECT_EQ(e.Remaining, 0);
    }
    EXPECT_EQ(OverwriteQuestionLines("x.jpg", Mode::ToComputer),
              QStringList({"転送先に、すでに同じファイル名", "「x.jpg」", "があります。上書きしますか？",
                           "（※元ファイルは、ごみ箱に移動されます）"}));
}

// A file of the same name in another letter case is the same file to the
// question, and it is that file that goes to the trash.
TEST_F(TransferEngineTest, ExistingNameInAnotherCaseIsAskedAbout)
{
    put(camera, "IMG_0001.JPG", June28);
    put(computer, "img_0001.jpg", June27, "old");
    dialogs.answers = {2};
    state->TransferMakeDateFolders = 0;
    engine(Mode::ToComputer, camera, computer).RunAll();
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(tree(computer), QStringList({"IMG_0001.JPG"}));
    EXPECT_EQ(trashed(), QStringList({"img_0001.jpg"}));
}

// Sorting a folder by date: photos move with their Kvo files and cache
// files, a locked photo too; Kvo files of no photo stay.
TEST_F(TransferEngineTest, SortByDateMovesPhotosWithCompanions)
{
    state->TransferLockedPhotos = state->TransferMovies = state->TransferMakeDateFolders = 1;
    const QString a = put(computer, "IMG_0001.JPG", June28Late);
    put(computer, "IMG_0001_JPG.kvo", June28, "kvo 0");
    put(computer, "IMG_0001_JPG-002.kvo", June28, "kvo 2");
    ::chmod(QFile::encodeName(put(computer, "IMG_0002.jpg", June29)).constData(), 0444);
    put(computer, "MVI_0003.avi", June27);
    put(computer, "lonely_jpg.kvo", June28, "no photo");
    const QString picture = cachePicture(a);
    QDir().mkpath(QFileInfo(picture).path());
    QFile(picture).open(QIODevice::WriteOnly);
    QFile(ThumbRotationPath(picture)).open(QIODevice::WriteOnly);

    Engine& e = engine(Mode::SortByDate, computer, computer);
    setOrder({"IMG_0001.JPG", "MVI_0003.avi", "IMG_0002.jpg"});
    e.RunAll();

    EXPECT_EQ(tree(computer), QStringList({"04-0627/MVI_0003.avi", "04-0628/IMG_0001.JPG", "04-0628/IMG_0001_JPG-002.kvo",
                                           "04-0628/IMG_0001_JPG.kvo", "04-0629/IMG_0002.jpg", "lonely_jpg.kvo"}));
    EXPECT_EQ(ReadAll(computer + "/04-0628/IMG_0001_JPG-002.kvo"), "kvo 2");
    EXPECT_EQ(ModifiedTime(computer + "/04-0628/IMG_0001.JPG"), June28Late);
    EXPECT_EQ(ModifiedTime(computer + "/04-0629/IMG_0002.jpg"), June29);
    const QString moved = cachePicture(computer + "/04-0628/IMG_0001.JPG");
    EXPECT_TRUE(QFileInfo::exists(moved));
    EXPECT_TRUE(QFileInfo::exists(ThumbRotationPath(moved)));
    EXPECT_FALSE(QFileInfo::exists(picture));
    EXPECT_EQ(e.FirstFile, computer + "/04-0628/IMG_0001.JPG");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A folder holding only Kvo files: nothing is listed, nothing moves.
TEST_F(TransferEngineTest, SortByDateLeavesKvoFilesWithoutPhotos)
{
    put(computer, "a_jpg.kvo", June28);
    Engine& e = engine(Mode::SortByDate, computer, computer);
    EXPECT_EQ(e.Total, 0);
    EXPECT_FALSE(e.Tick());
    EXPECT_EQ(tree(computer), QStringList({"a_jpg.kvo"}));
    EXPECT_TRUE(e.FirstFile.isEmpty());
}

// Names Shift-JIS cannot hold, names of the longest length, a link, and a
// folder in the way at the destination: the link is never followed, and the
// folder stops the run with the copy error, nothing half written.
TEST_F(TransferEngineTest, OddNamesLinksAndAFolderInTheWay)
{
    const QString longName = QString(251, u'n') + ".JPG";
    ASSERT_EQ(QFile::encodeName(longName).size(), 255);
    put(camera, "Café_😀.jpg", June28);
    put(camera, longName, June28);
    put(file("elsewhere"), "secret.jpg", June28);
    QDir().mkpath(file("elsewhere"));
    put(file("elsewhere"), "secret.jpg", June28);
    QFile::link(file("elsewhere/secret.jpg"), camera + "/linked.jpg");
    state->TransferMakeDateFolders = 1;

    Engine& e = engine(Mode::ToComputer, camera, computer, {"Café_😀.jpg", longName});
    e.RunAll();
    EXPECT_EQ(tree(computer), QStringList({"04-0628/Café_😀.jpg", "04-0628/" + longName}));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    QDir(computer).removeRecursively();
    QDir().mkpath(computer + "/04-0628/Café_😀.jpg");  // a folder under the photo's name
    Engine& blocked = engine(Mode::ToComputer, camera, computer);
    setOrder({"Café_😀.jpg", longName});
    blocked.RunAll();
    EXPECT_TRUE(blocked.Cancel);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], CopyFailedLines());
    EXPECT_EQ(tree(computer), QStringList()) << "no file, no temporary file";
    EXPECT_EQ(tree(camera).size(), 3);
}

// The card pulled out between two files: the run stops with the copy error,
// what arrived is whole.
TEST_F(TransferEngineTest, CardRemovedMidRun)
{
    put(camera, "a.jpg", June28, QByteArray(300000, 'a'));
    put(camera, "b.jpg", June28, QByteArray(300000, 'b'));
    state->TransferMakeDateFolders = 0;
    Engine& e = engine(Mode::ToComputer, camera, computer);
    setOrder({"a.jpg", "b.jpg"});
    ASSERT_TRUE(e.Tick());
    ASSERT_TRUE(QDir().rename(file("card"), file("pulled")));
    EXPECT_FALSE(e.Tick());
    EXPECT_TRUE(e.Cancel);
    EXPECT_EQ(dialogs.shown, QList<QStringList>({CopyFailedLines()}));
    EXPECT_EQ(tree(computer), QStringList({"a.jpg"}));
    EXPECT_EQ(ReadAll(computer + "/a.jpg"), QByteArray(300000, 'a'));
}

// A write that fails halfway (the file size limit of the process stands in
// for a full disk): no partial file, the source untouched, the run stopped.
TEST_F(TransferEngineTest, WriteFailingHalfwayLeavesNoPartialFile)
{
    put(camera, "small.jpg", June28, QByteArray(1000, 's'));
    put(camera, "large.jpg", June28, QByteArray(400000, 'l'));
    put(camera, "after.jpg", June28, QByteArray(1000, 'z'));
    state->TransferMakeDateFolders = 1;
    Engine& e = engine(Mode::ToComputer, camera, computer);
    setOrder({"small.jpg", "large.jpg", "after.jpg"});
    {
        FileSizeLimit limit(100000);
        e.RunAll();
    }
    EXPECT_TRUE(e.Cancel);
    EXPECT_EQ(dialogs.shown, QList<QStringList>({CopyFailedLines()}));
    EXPECT_EQ(tree(computer), QStringList({"04-0628/small.jpg"}));
    EXPECT_EQ(tree(camera), QStringList({"after.jpg", "large.jpg", "small.jpg"}));
    EXPECT_EQ(ReadAll(camera + "/large.jpg"), QByteArray(400000, 'l'));
}

// Sorting onto a photo already in its date folder, answered 上書き: the
// photo takes the old one's place once it is there whole, with its Kvo
// file. When the old one cannot go to the trash, the photo is back where it
// was and nothing else has changed.
TEST_F(TransferEngineTest, SortReplacingAPhotoPutsItInPlaceOrBack)
{
    for (const bool trashWorks : {true, false}) {
        QDir(computer).removeRecursively();
        QDir(file("data")).removeRecursively();
        QDir().mkpath(computer + "/04-0628");
        if (!trashWorks) write("data/Trash", "a file where the trash should be");
        put(computer, "IMG_0001.JPG", June28, "new");
        put(computer, "IMG_0001_JPG.kvo", June28, "kvo");
        put(computer, "04-0628/IMG_0001.JPG", June28, "old");
        dialogs.shown.clear();
        dialogs.answers = {AnswerOverwrite};
        state->TransferLockedPhotos = state->TransferMovies = state->TransferMakeDateFolders = 1;
        Engine& e = engine(Mode::SortByDate, computer, computer);
        e.RunAll();

        if (trashWorks) {
            EXPECT_EQ(tree(computer), QStringList({"04-0628/IMG_0001.JPG", "04-0628/IMG_0001_JPG.kvo"}));
            EXPECT_EQ(ReadAll(computer + "/04-0628/IMG_0001.JPG"), "new");
            EXPECT_EQ(trashed(), QStringList({"IMG_0001.JPG"}));
            EXPECT_EQ(dialogs.shown.size(), 1);
        } else {
            EXPECT_EQ(tree(computer), QStringList({"04-0628/IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001_JPG.kvo"}));
            EXPECT_EQ(ReadAll(computer + "/IMG_0001.JPG"), "new");
            EXPECT_EQ(ReadAll(computer + "/04-0628/IMG_0001.JPG"), "old");
            EXPECT_EQ(dialogs.shown.value(1), TrashFailedLines());
        }
    }
}

// A card written by a Mac: the "._" companions are not transferred.
TEST_F(TransferEngineTest, AppleDoubleCompanionsAreNotListed)
{
    put(camera, "IMG_0001.JPG", June28);
    put(camera, "._IMG_0001.JPG", June28, QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00", 8));
    put(camera, "._IMG_0002.JPG", June28, "\xFF\xD8\xFF a photo of that name");
    QStringList listed = ListAdmittedFiles(camera, true);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"._IMG_0002.JPG", "IMG_0001.JPG"}));
}

namespace {

const QByteArray CameraCp932 = "\x83\x4A\x83\x81\x83\x89.JPG";  // "カメラ.JPG" in CP932

// A file named by its bytes, which need not be UTF-8.
void putNative(const QByteArray& path, const QByteArray& bytes, time_t modified)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ::utimensat(AT_FDCWD, path.constData(), times, 0);
}

// The native names in a folder, sorted by their bytes.
std::vector<QByteArray> nativeNames(const QString& folder)
{
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A card with a file named in CP932 bytes among UTF-8 and ASCII names:
// every file arrives under its own bytes, whole, and the run says nothing.
// Sorting the folder afterwards moves that file by its bytes too.
TEST_F(TransferEngineTest, NamesThatAreNotUtf8AreCopiedByteForByte)
{
    const QByteArray card = QFile::encodeName(camera);
    putNative(card + "/A_FIRST.JPG", "first", June28);
    putNative(card + "/Z_LAST.JPG", "last", June28);
    putNative(card + "/写真.JPG", "shashin", June28);
    putNative(card + "/" + CameraCp932, "camera", June28);
    state->TransferMakeDateFolders = 0;
    Engine& e = engine(Mode::ToComputer, camera, computer);
    ASSERT_EQ(e.Total, 4);
    e.RunAll();

    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(" ");
    const std::vector<QByteArray> expected{"A_FIRST.JPG", "Z_LAST.JPG", CameraCp932, "写真.JPG"};
    EXPECT_EQ(nativeNames(computer), expected);
    EXPECT_EQ(nativeNames(camera), expected);
    EXPECT_EQ(ReadAll(computer + "/A_FIRST.JPG"), "first");

    state->TransferLockedPhotos = state->TransferMovies = state->TransferMakeDateFolders = 1;
    Engine sort(*state, Mode::SortByDate, computer, computer);
    sort.Start();
    sort.RunAll();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(" ");
    EXPECT_EQ(nativeNames(computer + "/04-0628"), expected);
    EXPECT_EQ(nativeNames(computer), std::vector<QByteArray>{"04-0628"});
    // Qt cannot remove these names with the temporary folder.
    for (const QString& folder : {camera, computer, computer + "/04-0628"})
        ::unlink((QFile::encodeName(folder) + "/" + CameraCp932).constData());
}

// A file that cannot be read (here: gone from the card after the listing)
// is named in one message at the end; the files after it are copied.
TEST_F(TransferEngineTest, AFileThatCannotBeCopiedIsNamedAndTheRunGoesOn)
{
    const QByteArray card = QFile::encodeName(camera);
    putNative(card + "/a.jpg", "a", June28);
    putNative(card + "/" + CameraCp932, "camera", June28);
    putNative(card + "/z.jpg", "z", June28);
    state->TransferMakeDateFolders = 0;
    Engine& e = engine(Mode::ToComputer, camera, computer);
    e.Files = {"a.jpg", NameFromNative(CameraCp932), "z.jpg"};
    ::unlink((card + "/" + CameraCp932).constData());
    e.RunAll();

    EXPECT_FALSE(e.Cancel);
    EXPECT_EQ(e.Remaining, 0);
    EXPECT_EQ(tree(computer), QStringList({"a.jpg", "z.jpg"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], UnhandledLines({NameFromNative(CameraCp932)}));
    EXPECT_EQ(dialogs.shown[0].last(), QStringLiteral("「カメラ.JPG」"));
}
