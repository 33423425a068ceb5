// The favourites files on disk: the key and path files replaced as a pair,
// writers killed part-way, files out of step, and files edited by hand.
#include "favorites/FavoriteFiles.h"
#include "favorites/FavoriteStore.h"

#include "FavoriteFixture.h"
#include "support/KilledWriter.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using Pair = std::pair<QStringList, QStringList>;

// The three lists as a load finds them: folders, keys, paths.
struct Files {
    QStringList folders, keys, paths;
    bool operator==(const Files&) const = default;
};

Files loadedFiles(const QString& folder)
{
    const FavoriteFiles::Lists lists = FavoriteFiles::Load(folder);
    return {lists.Folders, lists.Keys.All(), lists.Paths.All()};
}

struct KillResult {
    int stops = 0, old = 0, fresh = 0;
    QStringList failures;
};

// Kills `write` at every system call stop; after each kill a load must find
// all the old files or all the new ones, never a mix.
KillResult KillWriteEverywhere(const FavoriteFixture& f, const Files& before, const Files& after,
                               const std::function<bool()>& write)
{
    KillResult result;
    auto prepare = [&] {
        QDir(f.program.path()).removeRecursively();
        QDir().mkpath(f.program.path());
        f.files(before.folders, before.keys, before.paths);
    };
    prepare();
    const std::optional<int> stops = KilledWriter::CountStops(write);
    if (!stops) {
        result.failures << "the writer could not be traced or failed";
        return result;
    }
    result.stops = *stops;
    if (loadedFiles(f.program.path()) != after) result.failures << "a whole write did not give the new files";
    for (int stop = 0; stop < *stops; ++stop) {
        prepare();
        if (KilledWriter::KillAtStop(write, stop) == KilledWriter::Kill::NotTraced) {
            result.failures << QStringLiteral("stop %1: not traced").arg(stop);
            continue;
        }
        const Files found = loadedFiles(f.program.path());
        if (found == before) ++result.old;
        else if (found == after) ++result.fresh;
        else
            result.failures << QStringLiteral("stop %1: folders %2, keys %3, paths %4")
                                   .arg(stop)
                                   .arg(found.folders.join(u'|'), found.keys.join(u'|'), found.paths.join(u'|'));
        // The load leaves nothing of the write behind.
        const QStringList left = FilesIn(f.program.path());
        if (left != QStringList({"Okini.dat", "Okini2.dat", "OkiniF.dat"}))
            result.failures << QStringLiteral("stop %1: left %2").arg(stop).arg(left.join(u' '));
    }
    return result;
}

bool traceable() { return KilledWriter::CountStops([] { return true; }).has_value(); }
const char* const NoTrace = "this machine does not let a process trace its own child (ptrace), so writes cannot be stopped part-way";

}  // namespace

// Removing the first favourite keeps the line count of neither file, yet a
// kill between the two renames would leave one file new and one old, paired
// wrongly from line 1 on: the commit mark lets the next load finish the pair.
TEST(FavoritePairWrite, AKilledWriterLeavesTheOldPairOrTheNewOne)
{
    if (!traceable()) GTEST_SKIP() << NoTrace;
    FavoriteFixture f;
    const Files before{{"a"}, {"a\\1.jpg", "a\\2.jpg", "a\\3.jpg"}, {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg"}};
    struct Case {
        const char* name;
        Pair after;
    } cases[] = {
        {"remove the first", {{"a\\2.jpg", "a\\3.jpg"}, {"/p/2.jpg", "/p/3.jpg"}}},
        {"add one", {{"a\\1.jpg", "a\\2.jpg", "a\\3.jpg", "4.jpg"}, {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/写真/4.jpg"}}},
    };
    for (const Case& c : cases) {
        const Files after{before.folders, c.after.first, c.after.second};
        const KillResult r = KillWriteEverywhere(f, before, after, [&f, &c] {
            return FavoriteFiles::SavePair(f.program.path(), c.after.first, c.after.second);
        });
        std::printf("%-18s %3d stops: old pair after %d kills, new after %d\n", c.name, r.stops, r.old, r.fresh);
        EXPECT_TRUE(r.failures.isEmpty()) << c.name << ": " << r.failures.join('\n').toStdString();
        EXPECT_GT(r.old, 0) << c.name;
        EXPECT_GT(r.fresh, 0) << c.name;
    }
}

// Every folder change, made through the store as the windows make it and
// killed at every system call: a folder renamed must never lose its keys
// (the keys renamed but not the folder, or the other way round).
TEST(FavoriteFolderWrite, AKilledFolderChangeLeavesTheOldFilesOrTheNewOnes)
{
    if (!traceable()) GTEST_SKIP() << NoTrace;
    FavoriteFixture f;
    TempFolder photos;
    photos.write("1.jpg", "x");
    const QString photo = photos.file("1.jpg");
    const Files before{{"家族 写真", "旅行", "空", "家族 写真\\子"},
                       {"家族 写真\\1.jpg", "家族 写真\\子\\2.jpg", "旅行\\3.jpg", "4.jpg"},
                       {photo, photo, photo, photo}};
    auto store = [&f] {
        FavoriteStore s(f.program.path());
        s.Load();
        return s;
    };
    struct Case {
        const char* name;
        Files after;
        std::function<bool()> change;
    } cases[] = {
        {"create",
         {{"新しいフォルダ", "家族 写真", "旅行", "空", "家族 写真\\子"}, before.keys, before.paths},
         [&] { return store().MakeFolder("", "新しいフォルダ", FavoriteStore::MakeOrigin::NewFolderButton); }},
        {"rename",
         {{"家", "旅行", "空", "家\\子"}, {"家\\1.jpg", "家\\子\\2.jpg", "旅行\\3.jpg", "4.jpg"}, before.paths},
         [&] { return store().RenameFolder("家族 写真", "家", nullptr); }},
        {"delete",
         {{"家族 写真", "旅行", "家族 写真\\子"}, before.keys, before.paths},
         [&] { return store().DeleteFolder("空", FavoriteStore::DeleteOrigin::AddDialog, 0, nullptr); }},
        {"move",
         {before.folders, {"家族 写真\\1.jpg", "家族 写真\\子\\2.jpg", "家族 写真\\3.jpg", "4.jpg"}, before.paths},
         [&] {
             FavoriteStore s = store();
             s.LoadFolder("旅行", 1, 1);
             return s.Move("旅行", 0, "家族 写真");
         }},
    };
    for (const Case& c : cases) {
        const KillResult r = KillWriteEverywhere(f, before, c.after, c.change);
        std::printf("%-8s %3d stops: old files after %d kills, new after %d\n", c.name, r.stops, r.old, r.fresh);
        EXPECT_TRUE(r.failures.isEmpty()) << c.name << ": " << r.failures.join('\n').toStdString();
        EXPECT_GT(r.old, 0) << c.name;
        EXPECT_GT(r.fresh, 0) << c.name;
    }
}

// The marks a killed writer leaves, set up by hand: each is finished or
// dropped by the next load.
TEST(FavoritePairWrite, LoadFinishesOrDropsAnInterruptedWrite)
{
    struct Case {
        const char* name;
        bool keysNew, pathsNew, mark;  // ".new" files left, commit mark made
        QStringList keys, paths;       // what the load must find
    } cases[] = {
        {"killed between the two writes", true, false, false, {"old"}, {"/old"}},
        {"killed before the mark", true, true, false, {"old"}, {"/old"}},
        {"killed after the mark", true, true, true, {"new1", "new2"}, {"/new1", "/new2"}},
        {"killed between the renames", false, true, true, {"old"}, {"/new1", "/new2"}},
    };
    for (const Case& c : cases) {
        FavoriteFixture f;
        f.files({}, {"old"}, {"/old"});
        if (c.keysNew) f.write("Okini.dat.new", {"new1", "new2"});
        if (c.pathsNew) f.write("Okini2.dat.new", {"/new1", "/new2"});
        if (c.mark) f.write("Okini.commit", {});
        if (!c.keysNew && c.mark) f.write("Okini.dat", {"new1", "new2"});  // renamed already
        const FavoriteFiles::Lists lists = FavoriteFiles::Load(f.program.path());
        const bool finished = c.mark;
        EXPECT_EQ(lists.Keys.All(), finished ? QStringList({"new1", "new2"}) : QStringList({"old"})) << c.name;
        EXPECT_EQ(lists.Paths.All(), finished ? QStringList({"/new1", "/new2"}) : QStringList({"/old"})) << c.name;
        EXPECT_EQ(FilesIn(f.program.path()), QStringList({"Okini.dat", "Okini2.dat", "OkiniF.dat"})) << c.name;
    }
}

// Files out of step (an older writer, a hand edit): the common prefix is
// used, the rest kept in a side file and reported once.
TEST(FavoritePairWrite, UnequalFilesKeepTheCommonPrefixAndSayItOnce)
{
    FavoriteFixture f;
    f.files({}, {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}, {"/1.jpg", "/2.jpg"});
    const QByteArray keys = f.bytes("Okini.dat"), paths = f.bytes("Okini2.dat");
    FavoriteStore store = f.loaded();
    EXPECT_EQ(store.FavoriteKeys.All(), (QStringList{"1.jpg", "2.jpg"}));
    EXPECT_EQ(store.FavoritePaths.All(), (QStringList{"/1.jpg", "/2.jpg"}));
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_TRUE(f.dialogs.shown[0].join("").contains("2行")) << f.dialogs.shown[0].join("").toStdString();
    const QStringList side = f.lines(FavoriteFiles::UnpairedFile);
    EXPECT_EQ(side.mid(1), (QStringList{"Okini.dat 3.jpg", "Okini.dat 4.jpg"}));
    // Loading wrote nothing else.
    EXPECT_EQ(f.bytes("Okini.dat"), keys);
    EXPECT_EQ(f.bytes("Okini2.dat"), paths);

    store.Load();  // again: no second message, no second copy
    EXPECT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.lines(FavoriteFiles::UnpairedFile), side);

    // The next change writes the pair in step.
    EXPECT_TRUE(store.Add("5.jpg", "/5.jpg"));
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"1.jpg", "2.jpg", "5.jpg"}));
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{"/1.jpg", "/2.jpg", "/5.jpg"}));
}

// Hand-edited files: the store shows what it can and writes nothing until
// something is changed.
TEST(FavoriteFiles, HandEditedFilesLoadWithoutWriting)
{
    const QByteArray bigKeys = [] {
        QByteArray bytes;
        for (int i = 0; i < 100'000; ++i) bytes += "d" + QByteArray::number(i % 1000) + "\\" + QByteArray::number(i) + ".jpg\r\n";
        return bytes;
    }();
    const QByteArray bigPaths = [] {
        QByteArray bytes;
        for (int i = 0; i < 100'000; ++i) bytes += "/p/" + QByteArray::number(i) + ".jpg\r\n";
        return bytes;
    }();
    struct Case {
        const char* name;
        QByteArray folders, keys, paths;
        QString folder;         // loaded
        QStringList shown;      // names loaded, sorted
    } cases[] = {
        {"folder whose parent is missing", "a\r\nq\\r\r\n", "q\\r\\x.jpg\r\n", "/x.jpg\r\n", "q\\r", {"x.jpg"}},
        {"folder out of depth order", "a\\b\r\na\r\n", "a\\b\\x.jpg\r\n", "/x.jpg\r\n", "a\\b", {"x.jpg"}},
        {"duplicate keys", "a\r\na\r\n", "a\\x.jpg\r\na\\x.jpg\r\n", "/1.jpg\r\n/2.jpg\r\n", "a", {"x.jpg", "x.jpg"}},
        {"empty lines", "\r\na\r\n", "\r\na\\x.jpg\r\n", "\r\n/x.jpg\r\n", "a", {"x.jpg"}},
        {"empty name in the root", "", "\r\ny.jpg\r\n", "/\r\n/y.jpg\r\n", "", {"y.jpg"}},
        {"invalid CP932", "a\r\n", "a\\\x81\xff.jpg\r\na\\ok.jpg\r\n", "/\x85\x40.jpg\r\n/ok.jpg\r\n", "a", {"\x1a\x1a.jpg", "ok.jpg"}},  // unknown codes read as SUB
        {"no line end at the end", "a", "a\\x.jpg", "/x.jpg", "a", {"x.jpg"}},
        {"100,000 lines", "", bigKeys, bigPaths, "d7", {}},
    };
    for (const Case& c : cases) {
        FavoriteFixture f;
        f.program.write("OkiniF.dat", c.folders);
        f.program.write("Okini.dat", c.keys);
        f.program.write("Okini2.dat", c.paths);
        const QStringList files = FilesIn(f.program.path());
        FavoriteStore store = f.loaded();
        store.LoadFolder(c.folder, 1, 1);
        if (!c.shown.isEmpty()) {
            QStringList shown;
            for (const FavoriteEntry& e : store.Entries) shown << e.Name;
            EXPECT_EQ(shown, c.shown) << c.name;
        } else {
            EXPECT_EQ(store.Entries.size(), 100u) << c.name;
            EXPECT_EQ(store.Entries.front().PhotoPath, "/p/10007.jpg") << c.name;  // by name: "10007" before "1007"
        }
        EXPECT_TRUE(f.dialogs.shown.isEmpty()) << c.name;
        EXPECT_EQ(f.bytes("OkiniF.dat"), c.folders) << c.name;
        EXPECT_EQ(f.bytes("Okini.dat"), c.keys) << c.name;
        EXPECT_EQ(f.bytes("Okini2.dat"), c.paths) << c.name;
        EXPECT_EQ(FilesIn(f.program.path()), files) << c.name;
    }
}
