/*
 * Checks FavoriteStore against the three files it keeps in a program folder. OkiniF.dat lists
 * favourites folders, Okini.dat holds one key per favourite (folder path, backslash, name) and
 * Okini2.dat holds that favourite's photo path on the same line number. Each test builds a fresh
 * FavoriteFixture, writes the files and gets a store through loaded(), which constructs it and
 * calls Load. It then runs one operation and compares the lines or raw bytes left on disk, and the
 * messages the scripted dialogs recorded. LoadFolder fills Entries for one folder, and the sort
 * and limit tests read those back.
 */
#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteStore.h"

#include "FavoriteFixture.h"
#include "decode/JpegCodec.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Collects the Names of the loaded Entries in their current order, so a test can compare the order
// LoadFolder sorted them into.
QStringList names(const FavoriteStore& store)
{
    QStringList result;
    for (const FavoriteEntry& e : store.Entries) result << e.Name;
    return result;
}

// Marks every loaded entry Selected, because RenameSelected acts only on selected entries.
void selectAll(FavoriteStore& store)
{
    for (FavoriteEntry& e : store.Entries) e.Selected = true;
}

}  // namespace

// The fixture starts with no favourites files, so loading must read each missing file as an empty
// list and show no dialog.
TEST(FavoriteFiles, AreCp932WithCrLfAndAMissingFileIsAnEmptyList)
{
    FavoriteFixture f;
    FavoriteStore store = f.loaded();
    EXPECT_TRUE(store.FavoriteFolders.isEmpty());
    EXPECT_TRUE(store.FavoriteKeys.isEmpty());
    EXPECT_TRUE(f.dialogs.shown.isEmpty());

    // An empty parent makes a top-level folder. ASSERT stops the test here, because the byte
    // checks below expect this folder line.
    ASSERT_TRUE(store.MakeFolder("", "旅行", FavoriteStore::MakeOrigin::CreateDialog));
    // Add takes the key and the photo's full path. The key goes to Okini.dat and the path to
    // Okini2.dat.
    ASSERT_TRUE(store.Add("旅行\\海.jpg", "/home/u/写真/海.jpg"));
    // Expected bytes are the CP932 spelling of each line followed by CR LF, compared raw so that
    // the encoding and the line ends are both checked.
    EXPECT_EQ(f.bytes("OkiniF.dat"), QByteArray("\x97\xb7\x8d\x73\r\n"));
    EXPECT_EQ(f.bytes("Okini.dat"), QByteArray("\x97\xb7\x8d\x73\\\x8a\x43.jpg\r\n"));
    EXPECT_EQ(f.bytes("Okini2.dat"), QByteArray("/home/u/\x8e\xca\x90\x5e/\x8a\x43.jpg\r\n"));
    // Nothing of the pair write is left behind.
    EXPECT_EQ(FilesIn(f.program.path()), (QStringList{"Okini.dat", "Okini2.dat", "OkiniF.dat"}));
}

// A folder goes before the first line at least as deep as itself, so a
// parent always stands before its children.
TEST(FavoriteFolders, NewFolderIsInsertedInDepthOrder)
{
    // before is OkiniF.dat as written, parent and name go to MakeFolder, and after is the file
    // read back. In the first case "a\\b" has depth 1, and the first line at least that deep is
    // "x\\y", so it goes just before it. In the third case no line reaches depth 2, so "x\\y\\z"
    // is appended.
    struct Case {
        QStringList before;
        QString parent, name;
        QStringList after;
    } cases[] = {
        {{"x", "a", "x\\y"}, "a", "b", {"x", "a", "a\\b", "x\\y"}},
        {{"x", "a", "x\\y"}, "", "b", {"b", "x", "a", "x\\y"}},  // depth 0: first of all
        {{"x", "x\\y"}, "x\\y", "z", {"x", "x\\y", "x\\y\\z"}},
        {{}, "", "新しいフォルダ", {"新しいフォルダ"}},
    };
    // Each case gets its own fixture, so one case's folders never carry over into the next.
    for (const Case& c : cases) {
        FavoriteFixture f;
        f.write("OkiniF.dat", c.before);
        FavoriteStore store = f.loaded();
        QString made;
        // made receives the new folder's full path.
        EXPECT_TRUE(store.MakeFolder(c.parent, c.name, FavoriteStore::MakeOrigin::CreateDialog, &made));
        EXPECT_EQ(made, FavoritePath::Join(c.parent, c.name));
        // Streaming the name labels which case failed.
        EXPECT_EQ(f.lines("OkiniF.dat"), c.after) << c.name.toStdString();
    }
}

TEST(FavoriteFolders, ADuplicateFolderIsRefusedWithItsOriginsMessage)
{
    FavoriteFixture f;
    f.write("OkiniF.dat", {"a", "a\\新しいフォルダ"});
    const QByteArray before = f.bytes("OkiniF.dat");
    FavoriteStore store = f.loaded();
    // The same duplicate is tried from both origins. Each origin shows its own wording, in the
    // order of the expected list below.
    EXPECT_FALSE(store.MakeFolder("a", "新しいフォルダ", FavoriteStore::MakeOrigin::CreateDialog));
    EXPECT_FALSE(store.MakeFolder("a", "新しいフォルダ", FavoriteStore::MakeOrigin::NewFolderButton));
    EXPECT_EQ(f.dialogs.shown, (QList<QStringList>{
                                   {"入力されたお気に入りフォルダ名は", "すでに存在しています。"},
                                   {"フォルダ名「新しいフォルダ」が", "すでに存在していますので", "新しいフォルダは作成できません。"}}));
    // A refusal leaves OkiniF.dat byte for byte as it was.
    EXPECT_EQ(f.bytes("OkiniF.dat"), before);
}

// Renaming a rewrites a and everything in it, but not "ab", which merely
// begins with the same letter, nor a root favourite that happens to be named a.
TEST(FavoriteFolders, RenameRewritesTheFolderItsSubfoldersAndKeysOnly)
{
    FavoriteFixture f;
    // Folders "ab" and "ab\\c" share only a first letter with "a". The key "a" has no backslash,
    // so it is a root favourite named a, not a folder.
    f.files({"a", "ab", "a\\b", "ab\\c"}, {"a\\p.jpg", "a\\b\\q.jpg", "ab\\r.jpg", "a", "abc.jpg"},
            {"/p.jpg", "/q.jpg", "/r.jpg", "/a.jpg", "/abc.jpg"});
    // The photo-path file is kept to prove that a folder rename never touches it.
    const QByteArray paths = f.bytes("Okini2.dat");
    FavoriteStore store = f.loaded();
    QString renamed;
    // renamed receives the renamed folder's full path.
    EXPECT_TRUE(store.RenameFolder("a", "c", &renamed));
    EXPECT_EQ(renamed, "c");
    // Only "a" and lines starting with "a\\" change: "a" becomes "c" and "a\\b" becomes "c\\b",
    // while "ab" and "ab\\c" stay where they were.
    EXPECT_EQ(f.lines("OkiniF.dat"), (QStringList{"c", "ab", "c\\b", "ab\\c"}));
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"c\\p.jpg", "c\\b\\q.jpg", "ab\\r.jpg", "a", "abc.jpg"}));
    EXPECT_EQ(f.bytes("Okini2.dat"), paths);

    // A sub-folder keeps its parent; an unchanged name closes without writing.
    EXPECT_TRUE(store.RenameFolder("c\\b", "d", &renamed));
    // For a sub-folder, only the last part is replaced and it is joined back onto its parent "c".
    EXPECT_EQ(renamed, "c\\d");
    EXPECT_EQ(f.lines("OkiniF.dat"), (QStringList{"c", "ab", "c\\d", "ab\\c"}));
    const QByteArray keys = f.bytes("Okini.dat");
    // Renaming to the same name still returns true, but the keys file must keep its exact bytes.
    EXPECT_TRUE(store.RenameFolder("ab", "ab", &renamed));
    EXPECT_EQ(f.bytes("Okini.dat"), keys);
    // No rename in this test shows a message.
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
}

TEST(FavoriteFolders, RenameRefusals)
{
    // typed is the new name. "ab" already exists. "x\\y" holds a character that is not allowed. An
    // empty name is refused with the same "already exists" wording, quoting nothing.
    struct Case {
        const char* typed;
        QStringList message;
    } cases[] = {
        {"ab", {"フォルダ名「ab」は", "すでに存在していますので、フォルダ名を変更できません。"}},
        {"x\\y", {"フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"}},
        {"", {"フォルダ名「」は", "すでに存在していますので、フォルダ名を変更できません。"}},
    };
    for (const Case& c : cases) {
        FavoriteFixture f;
        f.files({"a", "ab"}, {"a\\p.jpg"}, {"/p.jpg"});
        FavoriteStore store = f.loaded();
        const QByteArray folders = f.bytes("OkiniF.dat"), keys = f.bytes("Okini.dat");
        // A null out-parameter for the renamed path is accepted.
        EXPECT_FALSE(store.RenameFolder("a", c.typed, nullptr)) << c.typed;
        EXPECT_EQ(f.dialogs.shown, QList<QStringList>{c.message}) << c.typed;
        // Each refusal shows exactly its one message and leaves both files untouched.
        EXPECT_EQ(f.bytes("OkiniF.dat"), folders);
        EXPECT_EQ(f.bytes("Okini.dat"), keys);
    }
}

TEST(FavoriteFolders, DeleteChecksEmptinessAndSubfoldersThenSelectsThePreviousFolder)
{
    const QStringList windowFull{"お気に入り写真が「空のフォルダ」のみ削除できます。", "お気に入り写真を全て外して空にしたい場合は",
                                 "「Ctrl+A」キーを押して全てを選択し", "「メニュー」ボタンを押すことで外すことができます。"};
    const QStringList addFull{"お気に入り写真が「空のフォルダ」のみ削除できます。", "お気に入り写真を全て外して空にしたい場合は",
                              "「お気に入りへの追加」ウィンドウを閉じ", "メイン画面左の方にある「お気に入り」ボタンを押して",
                              "「お気に入り」ウィンドウを表示してください。"};
    const QStringList hasSub{"「サブフォルダが作られていないフォルダ」のみ", "削除できます。",
                             "このフォルダを削除するには、まず「サブフォルダ」を", "削除してください。"};
    using O = FavoriteStore::DeleteOrigin;
    // loaded is the entry count handed to DeleteFolder. The window decides by that count, so "m"
    // with 1 is refused but "m" with 0 is deleted even though a key still sits in it. The add
    // dialog is given 0 and still refuses "m". "b" holds "b\\a". The selected folder follows
    // PreviousFolder: with "a, b, m, z" in name order, the folder before "m" is "b".
    struct Case {
        QString path;
        O origin;
        int loaded;
        QStringList message;  // empty: deleted
        QString selected;
    } cases[] = {
        {"m", O::Window, 1, windowFull, ""},
        {"m", O::AddDialog, 0, addFull, ""},  // the add dialog looks at the keys
        {"b", O::Window, 0, hasSub, ""},
        {"m", O::Window, 0, {}, "b"},          // previous sibling in the tree's order
        {"b\\a", O::Window, 0, {}, "b"},       // a first child: its parent
        {"a", O::AddDialog, 0, {}, ""},        // the first top-level folder: the root
    };
    for (const Case& c : cases) {
        FavoriteFixture f;
        f.files({"b", "m", "a", "z", "b\\a"}, {"m\\p.jpg"}, {"/p.jpg"});
        FavoriteStore store = f.loaded();
        // The sentinel shows that a successful delete writes the out-parameter, even when the
        // expected value is the empty root.
        QString selected = "unchanged";
        const bool deleted = store.DeleteFolder(c.path, c.origin, c.loaded, &selected);
        EXPECT_EQ(deleted, c.message.isEmpty()) << c.path.toStdString();
        if (deleted) {
            EXPECT_EQ(selected, c.selected) << c.path.toStdString();
            EXPECT_FALSE(f.lines("OkiniF.dat").contains(c.path));
            // Five folders less the deleted one leaves four lines.
            EXPECT_EQ(f.lines("OkiniF.dat").size(), 4);
        } else {
            EXPECT_EQ(f.dialogs.shown, QList<QStringList>{c.message}) << c.path.toStdString();
            // A refusal keeps all five folder lines.
            EXPECT_EQ(f.lines("OkiniF.dat").size(), 5);
        }
    }
    FavoriteFixture f;
    FavoriteStore store = f.loaded();
    // The root, the empty path, can never be deleted.
    EXPECT_FALSE(store.DeleteFolder("", FavoriteStore::DeleteOrigin::Window, 0, nullptr));  // the root
}

TEST(Favorites, AddAppendsToBothFilesAndRefusesAnExistingKey)
{
    FavoriteFixture f;
    f.files({"a"}, {"a\\x.jpg"}, {"/x.jpg"});
    FavoriteStore store = f.loaded();
    // A key that already exists is refused whatever photo path comes with it.
    EXPECT_FALSE(store.Add("a\\x.jpg", "/other.jpg"));
    // The photo path need not be unique: one photo may sit under several keys.
    EXPECT_TRUE(store.Add("a\\y.jpg", "/x.jpg"));  // the same photo under another name
    EXPECT_TRUE(store.Add("x.jpg", "/x.jpg"));     // in the root: no "\"
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"a\\x.jpg", "a\\y.jpg", "x.jpg"}));
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{"/x.jpg", "/x.jpg", "/x.jpg"}));
    // The root folder holds only keys without a backslash, so "a\\x.jpg" and "a\\y.jpg" are not
    // loaded here.
    store.LoadFolder("", 1, 1);
    EXPECT_EQ(names(store), QStringList{"x.jpg"});
}

TEST(Favorites, ANameWithABackslashIsRefused)
{
    // An empty list means the name is accepted. A forward slash is allowed and only a backslash is
    // refused.
    EXPECT_TRUE(RejectedFavoriteNameLines("海.jpg").isEmpty());
    EXPECT_TRUE(RejectedFavoriteNameLines("a/b.jpg").isEmpty());
    const QStringList lines = RejectedFavoriteNameLines("a\\b.jpg");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().contains("\\"));

    FavoriteFixture f;
    f.files({}, {"p.jpg"}, {"/p.jpg"});
    FavoriteStore store = f.loaded();
    store.LoadFolder("", 1, 1);
    selectAll(store);
    // Every selected entry is given a name containing a backslash. The rename returns false, the
    // key stays, and the same lines as the direct check are shown.
    EXPECT_FALSE(store.RenameSelected("", [](const QString&) { return QStringLiteral("x\\p.jpg"); }));
    EXPECT_EQ(f.lines("Okini.dat"), QStringList{"p.jpg"});
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>{lines});
}

// The 301st favourite of a folder (in file order) is left out with one
// message; favourites of other folders do not count.
TEST(Favorites, AFolderLoadsAtMost300InFileOrder)
{
    FavoriteFixture f;
    QStringList keys, paths;
    // Keys are written from 301 down to 1, so "001" is the last line of folder f. After each
    // multiple of 50, a g key is added, six in all. The comma operator appends to both lists so
    // they stay paired.
    for (int i = 301; i >= 1; --i) {
        keys << QStringLiteral("f\\%1.jpg").arg(i, 3, 10, QChar(u'0'));
        paths << QStringLiteral("/p/%1.jpg").arg(i);
        if (i % 50 == 0) keys << QStringLiteral("g\\%1.jpg").arg(i), paths << "/g.jpg";
    }
    f.files({"f", "g"}, keys, paths);
    FavoriteStore store = f.loaded();
    store.LoadFolder("f", 1, 1);
    // The limit is applied in file order before sorting. The 301 f keys give 300 entries, while
    // the 6 g keys interleaved among them do not count toward f's limit.
    ASSERT_EQ(store.Entries.size(), 300u);
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>({{"フォルダ内に300枚以上の写真があります。", "300枚まで読み込めます。"}}));
    // 001 was the last line: it is the one left out; the rest is sorted.
    EXPECT_EQ(store.Entries.front().Name, "002.jpg");
    // The zero-padded names sort as text from "002.jpg" to "301.jpg".
    EXPECT_EQ(store.Entries.back().Name, "301.jpg");
    // Each entry keeps the photo path of its own line: "002.jpg" came with "/p/2.jpg".
    EXPECT_EQ(store.Entries.front().PhotoPath, "/p/2.jpg");
    store.LoadFolder("g", 1, 1);
    EXPECT_EQ(store.Entries.size(), 6u);
    // Loading g, which is under the limit, adds no second message.
    EXPECT_EQ(f.dialogs.shown.size(), 1);
}

TEST(Favorites, SortByNameTimeAndDirection)
{
    FavoriteFixture f;
    // Writes a small file under photos/ and sets its modification time a given number of seconds
    // before one fixed instant. The file is opened first because QFile::setFileTime works only on
    // an open file.
    auto photo = [&](const char* name, int secondsAgo) {
        const QString path = f.program.write(QStringLiteral("photos/") + name, "x");
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 - secondsAgo), QFileDevice::FileModificationTime);
        return path;
    };
    // b and C share a time; the gone photo has 14 zeros.
    f.files({}, {"b.jpg", "a.jpg", "C.jpg", "gone.jpg"},
            {photo("b.jpg", 10), photo("a.jpg", 5), photo("C.jpg", 10), f.program.file("photos/gone.jpg")});
    // key picks the sort: 1 by name, 2 by file time. ascending is 1 for ascending order. b and C
    // are both 10 seconds old and a is 5, so ascending by time gives gone (all zeros), then b and
    // C (tied, ordered by name), then a.
    struct Case {
        int key, ascending;
        QStringList order;
    } cases[] = {
        {1, 1, {"a.jpg", "b.jpg", "C.jpg", "gone.jpg"}},  // without regard to case
        {1, 0, {"gone.jpg", "C.jpg", "b.jpg", "a.jpg"}},
        {2, 1, {"gone.jpg", "b.jpg", "C.jpg", "a.jpg"}},  // equal times by name
        {2, 2, {"a.jpg", "C.jpg", "b.jpg", "gone.jpg"}},  // anything but 1 is descending
    };
    // One store is loaded once. Each LoadFolder call re-reads and re-sorts the root's entries.
    FavoriteStore store = f.loaded();
    for (const Case& c : cases) {
        store.LoadFolder("", c.key, c.ascending);
        EXPECT_EQ(names(store), c.order) << c.key << " " << c.ascending;
    }
    store.LoadFolder("", 1, 1);
    // A missing photo's TimeStamp is fourteen zeros, which is why it sorts first by ascending
    // time.
    EXPECT_EQ(store.Entries.back().TimeStamp, "00000000000000");
}

// By the shooting date in the photo: one without a date comes last (all
// nines), a companion file is dated by its photo, equal dates go by name.
TEST(Favorites, SortByExifShootingDate)
{
    FavoriteFixture f;
    // Writes a 16 by 12 JPEG under photos/. When a date is given, an EXIF DateTimeOriginal in an
    // APP1 segment carries it. Without a date, the photo has no EXIF.
    auto shot = [&](const char* name, const QByteArray& date) {
        QByteArray exif;
        if (!date.isEmpty())
            exif = ExifBuilder().Ascii(ExifBuilder::Ifd::Exif, ExifBuilder::DateTimeOriginal, date).App1Payload();
        return f.program.write(QStringLiteral("photos/") + name, JpegCodec::Encode(SyntheticPhoto(16, 12), 80, exif));
    };
    // The companion is a favourite. e.jpg beside it is not, but e.jpg's 2011 date places the
    // companion between b (2010) and a (2012).
    const QString companion = f.program.write("photos/e_jpg-001.kvo", "kvo");
    shot("e.jpg", "2011:06:01 10:00:00");
    f.files({},
            {"a.jpg", "b.jpg", "c.jpg", "B2.jpg", "e_jpg-001.kvo", "gone.jpg"},
            {shot("a.jpg", "2012:01:01 00:00:00"), shot("b.jpg", "2010:01:01 00:00:00"), shot("c.jpg", {}),
             shot("B2.jpg", {}), companion, f.program.file("photos/gone.jpg")});
    FavoriteStore store = f.loaded();
    // Sort key 3 is the shooting date. B2, c and gone have no date, so they tie as all nines and
    // fall back to name order without regard to case: B2, c, gone.
    store.LoadFolder("", 3, 1);
    EXPECT_EQ(names(store), (QStringList{"b.jpg", "e_jpg-001.kvo", "a.jpg", "B2.jpg", "c.jpg", "gone.jpg"}));
    // Descending reverses the whole order, including the ties.
    store.LoadFolder("", 3, 0);
    EXPECT_EQ(names(store), (QStringList{"gone.jpg", "c.jpg", "B2.jpg", "a.jpg", "e_jpg-001.kvo", "b.jpg"}));
}

TEST(Favorites, RemoveAsksWithTheCountAndDropsBothLines)
{
    // selected is the number of entries selected. One entry is named in the question. Three and
    // nine are written as full-width digits and twelve as plain digits, exactly as listed.
    struct Case {
        int selected;
        QStringList question;
    } cases[] = {
        {1, {"選択した写真「01.jpg」", "をお気に入りから外します。"}},
        {3, {"選択した３枚の写真をお気に入りから外します。"}},
        {9, {"選択した９枚の写真をお気に入りから外します。"}},
        {12, {"選択した12枚の写真をお気に入りから外します。"}},
    };
    for (const Case& c : cases) {
        FavoriteFixture f;
        QStringList keys, paths;
        // Fourteen keys f\\01 to f\\14, each paired with /p/N.jpg.
        for (int i = 1; i <= 14; ++i) {
            keys << QStringLiteral("f\\%1.jpg").arg(i, 2, 10, QChar(u'0'));
            paths << QStringLiteral("/p/%1.jpg").arg(i);
        }
        keys.insert(1, "other.jpg"), paths.insert(1, "/other.jpg");
        f.files({"f"}, keys, paths);
        FavoriteStore store = f.loaded();
        store.LoadFolder("f", 1, 1);
        // Entries are sorted by name, so this selects 01, 02 and onward.
        for (int i = 0; i < c.selected; ++i) store.Entries[i].Selected = true;

        // Answer 2 declines the question: RemoveSelected returns false and the keys file keeps
        // every line.
        f.dialogs.answers = {2};  // no: nothing changes
        EXPECT_FALSE(store.RemoveSelected("f", nullptr));
        EXPECT_EQ(f.lines("Okini.dat"), keys);

        QStringList cacheDeleted;
        // Answer 1 accepts. The callback runs once for each removed entry.
        f.dialogs.answers = {1};
        EXPECT_TRUE(store.RemoveSelected("f", [&](const FavoriteEntry& e) { cacheDeleted << e.Name; }));
        EXPECT_EQ(f.dialogs.shown.last(), c.question);
        EXPECT_EQ(cacheDeleted.size(), c.selected);
        const QStringList left = f.lines("Okini.dat"), leftPaths = f.lines("Okini2.dat");
        // Both files lose exactly the removed lines: 15 less the selected count.
        ASSERT_EQ(left.size(), 15 - c.selected);
        ASSERT_EQ(leftPaths.size(), left.size());
        // Still paired line by line.
        for (int i = 0; i < left.size(); ++i)
            EXPECT_EQ(keys.indexOf(left[i]), paths.indexOf(leftPaths[i])) << left[i].toStdString();
        // The root favourite, which is not in f, survives.
        EXPECT_TRUE(left.contains("other.jpg"));
    }
}

TEST(Favorites, MoveChangesOnlyTheKeyAndRefusesSameFolderOrName)
{
    FavoriteFixture f;
    f.files({"a", "b"}, {"a\\x.jpg", "b\\y.jpg", "a\\y.jpg"}, {"/1.jpg", "/2.jpg", "/3.jpg"});
    FavoriteStore store = f.loaded();
    store.LoadFolder("a", 1, 1);
    ASSERT_EQ(names(store), (QStringList{"x.jpg", "y.jpg"}));

    // Move takes the source folder, an index into the sorted Entries and a target folder. Index 0
    // is x.jpg and index 1 is y.jpg, and "b\\y.jpg" already exists.
    EXPECT_FALSE(store.Move("a", 0, "a"));
    EXPECT_FALSE(store.Move("a", 1, "b"));
    EXPECT_EQ(f.dialogs.shown, (QList<QStringList>{{"移動元と移動先のフォルダが同じです。"},
                                                   {"移動先に、すでに同名のお気に入りが存在", "していますので、移動できませんでした。"}}));
    // Moving into the root drops the folder part of the key. The photo paths are left exactly as
    // they were.
    EXPECT_TRUE(store.Move("a", 0, ""));
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"x.jpg", "b\\y.jpg", "a\\y.jpg"}));
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{"/1.jpg", "/2.jpg", "/3.jpg"}));
}

TEST(Favorites, RenameReplacesTheKeyAndRefusesAnExistingOne)
{
    FavoriteFixture f;
    f.files({"a"}, {"a\\x.jpg", "a\\y.jpg", "a\\z.jpg"}, {"/1.jpg", "/2.jpg", "/3.jpg"});
    FavoriteStore store = f.loaded();
    store.LoadFolder("a", 1, 1);
    selectAll(store);
    // The callback maps each old name to its new one. z.jpg gets an empty answer, which leaves it
    // unchanged with no message. y.jpg asks for z.jpg, which exists and is refused with one
    // message. The call still returns true because x.jpg was renamed.
    const QHash<QString, QString> answers{{"x.jpg", "海.jpg"}, {"y.jpg", "z.jpg"}, {"z.jpg", ""}};
    EXPECT_TRUE(store.RenameSelected("a", [&](const QString& old) { return answers.value(old); }));
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"a\\海.jpg", "a\\y.jpg", "a\\z.jpg"}));
    EXPECT_EQ(f.dialogs.shown, (QList<QStringList>{{"入力されたお気に入り名は、すでに存在", "していますので、変更できませんでした。"}}));
}

// A disk folder renamed: photo paths in it follow, "/a/bc" does not, and
// the file is written even when there was none.
TEST(Favorites, PhotoPathsFollowARenamedDiskFolder)
{
    FavoriteFixture f;
    // Only "/a/b" itself and paths under "/a/b/" follow. "/A/B/z.jpg" differing only in letter
    // case stays as it was.
    f.files({}, {"1", "2", "3", "4"}, {"/a/b", "/a/b/x.jpg", "/a/bc/y.jpg", "/A/B/z.jpg"});
    EXPECT_TRUE(FavoriteStore::RewritePhotoPaths(f.program.path(), "/a/b", "/a/写真"));
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{"/a/写真", "/a/写真/x.jpg", "/a/bc/y.jpg", "/A/B/z.jpg"}));

    FavoriteFixture empty;
    // With no favourites files at all, the call still succeeds and creates Okini2.dat.
    EXPECT_TRUE(FavoriteStore::RewritePhotoPaths(empty.program.path(), "/a", "/b"));
    EXPECT_TRUE(QFileInfo::exists(empty.program.file("Okini2.dat")));
}

TEST(FavoritePaths, PreviousFolderFollowsTheTreesOrder)
{
    // In name order the tree is a, b (holding b\\c and b\\z), then c. The previous folder is the
    // previous sibling in that order, so "c" gives "b" and not b's last child. A first child gives
    // its parent, and the first top-level folder gives the root "".
    const QStringList folders{"b", "a", "b\\z", "b\\c", "c"};
    EXPECT_EQ(FavoritePath::PreviousFolder(folders, "c"), "b");
    EXPECT_EQ(FavoritePath::PreviousFolder(folders, "b"), "a");
    EXPECT_EQ(FavoritePath::PreviousFolder(folders, "a"), "");
    EXPECT_EQ(FavoritePath::PreviousFolder(folders, "b\\z"), "b\\c");
    EXPECT_EQ(FavoritePath::PreviousFolder(folders, "b\\c"), "b");
}
