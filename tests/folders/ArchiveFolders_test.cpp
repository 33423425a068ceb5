/*
 * Tests how zip files in a photo folder are listed and read as folders, with each member extracted
 * on its own below a Temp folder. The parameterized ZipFolders suite builds one archive scenario
 * per Row. SetUp copies the row's limits into the global CurrentArchiveLimits and TearDown resets
 * them. The test then checks the listing, each extraction, each refusal, whether a message was
 * shown, and that nothing stays under Temp or anywhere else in the sandbox. ZipTree checks how
 * ExpandFolderNode turns one mixed archive into tree children, and ArchivePaths tests
 * SplitArchivePath and DeleteTempTree directly.
 */
#include "folders/ArchiveFolders.h"
#include "folders/ZipArchive.h"
#include "support/Fixtures.h"
#include "support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two contents differ in bytes and length, so extracting the wrong member fails the byte
// comparison.
const QByteArray Photo1 = "photo-one-bytes";
const QByteArray Photo2 = "photo-two-bytes, a little longer";

// Encodes the name as Shift_JIS bytes. The Cp932 row stores these bytes without the UTF-8 flag and
// still expects the Unicode names in the listing.
QByteArray cp932(const QString& text) { return QStringEncoder("Shift_JIS").encode(text); }

// Every file and link below root (folders only as their contents), sorted.
QStringList filesBelow(const QString& root)
{
    QStringList found;
    // Hidden and System are included so that dot files, sockets or fifos left under Temp are
    // counted.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are left out, so an empty folder left behind does not appear here. A link to a
        // folder is kept because isSymLink is true for it.
        if (!it.fileInfo().isDir() || it.fileInfo().isSymLink()) found << path;
    }
    // QDirIterator gives no fixed order, and sorting lets the before and after lists compare
    // equal.
    found.sort();
    return found;
}

// Builds an archive at a scratch path, reads it back and removes the file. The bytes can then
// become a member of another archive, and no scratch file stays in the photo folder.
QByteArray zipBytes(const QString& scratch, const std::vector<ZipMember>& members)
{
    EXPECT_TRUE(WriteZip(scratch, members));
    const QByteArray bytes = ReadAll(scratch);
    QFile::remove(scratch);
    return bytes;
}

// An archive holding z.zip holding z.zip ... `levels` deep, x.jpg at the bottom.
QByteArray nestedZips(const QString& scratch, int levels)
{
    // With levels 6, this innermost archive is wrapped five times, giving an outer archive, five
    // nested z.zip layers, and x.jpg in the last one.
    QByteArray bytes = zipBytes(scratch, {{"x.jpg", Photo1}});
    for (int i = 1; i < levels; ++i) bytes = zipBytes(scratch, {{"z.zip", bytes}});
    return bytes;
}

// One archive scenario. Listed is compared as a whole list in its order. Read members are
// extracted one after another, and every Refused member must fail extraction. In the rows below,
// the ArchiveLimits fields line up with member size, entry count and nesting depth, as the rows
// that exceed each one show.
struct Row {
    const char* Case;
    // Makes the archives in the photo folder.
    std::function<void(const QString& photos)> Make;
    QString Folder;                                    // the archive folder listed, below the photos
    QStringList Listed;                                // what it lists
    std::vector<std::pair<QString, QByteArray>> Read;  // members (below the photos) and their bytes
    QStringList Refused;                               // members that must not come out
    bool Message = false;                              // the archive check fails and says so
    ArchiveLimits Limits = {};
};

// Each Row runs as its own test, named by Row::Case.
class ZipFolders : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        photos = sandbox.file("photos");
        temp = sandbox.file("Temp");
        ASSERT_TRUE(QDir().mkpath(photos));
        ASSERT_TRUE(QDir().mkpath(temp));
        // The limits are global, so they must be set before any archive call. TearDown sets them
        // back so the next row does not inherit them.
        CurrentArchiveLimits() = GetParam().Limits;
    }
    void TearDown() override { CurrentArchiveLimits() = {}; }

    TempFolder sandbox;
    QString photos, temp;
    // The test compares whether its shown list is empty with Row::Message.
    ScriptedDialogs dialogs;
};

TEST_P(ZipFolders, ListsReadsAndLeavesNothingBehind)
{
    const Row& row = GetParam();
    row.Make(photos);
    // Taken after Make, so the archives themselves are in the list. The final comparison then
    // catches any file added or removed beside them.
    const QStringList before = filesBelow(sandbox.path());
    // The true field is the one the WithoutTheZipLibrary test turns off; with it off, listing
    // yields nothing.
    const ArchiveContext context{temp, true};

    EXPECT_EQ(ListArchiveFolder(context, photos + '/' + row.Folder), row.Listed);
    EXPECT_TRUE(filesBelow(temp).isEmpty()) << "listing left files behind";

    for (const auto& [member, bytes] : row.Read) {
        QString extracted, folder;
        // Extraction returns the written file and a folder made for it directly under Temp,
        // starting with "_". The file must lie inside that folder, so that DeleteTempTree on the
        // folder removes it.
        ASSERT_TRUE(ExtractArchiveMember(context, photos + '/' + member, extracted, folder)) << qPrintable(member);
        EXPECT_TRUE(extracted.startsWith(folder + '/')) << qPrintable(extracted);
        EXPECT_TRUE(folder.startsWith(temp + "/_")) << qPrintable(folder);
        EXPECT_EQ(ReadAll(extracted), bytes);
        // Only the member itself was written; nested archives on the way are gone.
        EXPECT_EQ(filesBelow(temp), QStringList{extracted});
        DeleteTempTree(folder);
        EXPECT_TRUE(filesBelow(temp).isEmpty());
    }
    for (const QString& member : row.Refused) {
        QString extracted, folder;
        // A refused member must leave folder empty, so a caller has nothing to delete.
        EXPECT_FALSE(ExtractArchiveMember(context, photos + '/' + member, extracted, folder)) << qPrintable(member);
        EXPECT_TRUE(folder.isEmpty());
        EXPECT_TRUE(filesBelow(temp).isEmpty()) << qPrintable(member);
    }
    // Nothing was written anywhere else either.
    EXPECT_EQ(filesBelow(sandbox.path()), before);
    // Compared as booleans. For example, MemberLargerThanTheLimit refuses big.jpg yet expects no
    // message, while TruncatedArchive expects one.
    EXPECT_EQ(!dialogs.shown.isEmpty(), row.Message);
}

// The process id makes the absolute member name differ between parallel runs. The AbsolutePaths
// row stores this name, and the row neither lists it nor reads it.
const QString Outside = QDir::tempPath() + QStringLiteral("/kuvolia-outside-%1.jpg").arg(::getpid());

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipFolders,
    ::testing::Values(
        Row{"Cp932NamesWithoutUtf8Flag",
            [](const QString& p) {
                ASSERT_TRUE(WriteZip(p + "/sjis.zip", {{cp932("旅行/写真.jpg"), Photo1},
                                                       {cp932("旅行/表紙.jpg"), Photo2}}));
                // This confirms the writer stored the CP932 names unflagged, so the expected
                // Unicode names can only come from decoding them as CP932.
                ASSERT_FALSE(FirstEntryFlaggedUtf8(p + "/sjis.zip"));
            },
            "sjis.zip/旅行", {"写真.jpg", "表紙.jpg"},
            {{"sjis.zip/旅行/写真.jpg", Photo1}, {"sjis.zip/旅行/表紙.jpg", Photo2}}},
        Row{"Utf8FlaggedNames",
            [](const QString& p) {
                ASSERT_TRUE(WriteZip(p + "/utf8.zip", {{"夏/海.jpg", Photo1}}));
                ASSERT_TRUE(FirstEntryFlaggedUtf8(p + "/utf8.zip"));
            },
            "utf8.zip/夏", {"海.jpg"}, {{"utf8.zip/夏/海.jpg", Photo1}}},
        Row{"NestedTwoLevels",
            [](const QString& p) {
                // The deepest archive holds a file in a subfolder and one at its top, so reading
                // is checked at more than one depth of the same nested archive.
                const QByteArray deep = zipBytes(p + "/scratch", {{"day/x.jpg", Photo1}, {"top.jpg", Photo2}});
                const QByteArray inner = zipBytes(p + "/scratch", {{"deep.zip", deep}});
                ASSERT_TRUE(WriteZip(p + "/outer.zip", {{"a/inner.zip", inner}, {"a/b.jpg", Photo2}}));
            },
            "outer.zip/a/inner.zip/deep.zip/day", {"x.jpg"},
            {{"outer.zip/a/inner.zip/deep.zip/day/x.jpg", Photo1},
             {"outer.zip/a/inner.zip/deep.zip/top.jpg", Photo2},
             {"outer.zip/a/b.jpg", Photo2}},
            {"outer.zip/a/inner.zip/deep.zip/day/none.jpg", "outer.zip/a/missing.zip/x.jpg"}},
        Row{"ZipSlip",
            [](const QString& p) {
                // Climbing names in both slash styles, directly and after a subfolder. Only ok.jpg
                // may be listed.
                ASSERT_TRUE(WriteZip(p + "/slip.zip", {{"ok.jpg", Photo1},
                                                       {"../evil.jpg", Photo2},
                                                       {"sub/../../evil.jpg", Photo2},
                                                       {"..\\evil.jpg", Photo2},
                                                       {"sub\\..\\..\\evil.jpg", Photo2}}));
            },
            "slip.zip", {"ok.jpg"}, {{"slip.zip/ok.jpg", Photo1}},
            {"slip.zip/..\\evil.jpg", "slip.zip/sub\\..\\..\\evil.jpg", "slip.zip/sub/../../evil.jpg"}},
        Row{"AbsolutePathsAndDriveLetters",
            [](const QString& p) {
                // An absolute path plus the two drive-letter forms "C:/" and "C:". Only fine.jpg
                // survives.
                ASSERT_TRUE(WriteZip(p + "/abs.zip", {{Outside.toUtf8(), Photo2},
                                                      {"C:/evil.jpg", Photo2},
                                                      {"C:evil.jpg", Photo2},
                                                      {"fine.jpg", Photo1}}));
            },
            "abs.zip", {"fine.jpg"}, {{"abs.zip/fine.jpg", Photo1}},
            {"abs.zip/C:evil.jpg", "abs.zip/C:/evil.jpg"}},
        Row{"LinkMembersAreNeitherListedNorWritten",
            [](const QString& p) {
                // The third field marks a link member whose target is the given path. It is
                // neither listed nor extracted.
                ASSERT_TRUE(WriteZip(p + "/link.zip", {{"link.jpg", "/etc/passwd", true}, {"real.jpg", Photo1}}));
            },
            "link.zip", {"real.jpg"}, {{"link.zip/real.jpg", Photo1}}, {"link.zip/link.jpg"}},
        Row{"TruncatedArchive",
            [](const QString& p) {
                ASSERT_TRUE(WriteZip(p + "/cut.zip", {{"x.jpg", Photo1}, {"y.jpg", Photo2}}));
                QFile file(p + "/cut.zip");
                // Cutting the file in half removes the central directory at its end, and the row
                // expects the archive check to fail with a message.
                ASSERT_TRUE(file.resize(file.size() / 2));
            },
            "cut.zip", {}, {}, {"cut.zip/x.jpg"}, true},
        Row{"NotAZipAtAll",
            [](const QString& p) {
                QFile file(p + "/text.zip");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // Starts with the local-header signature but holds nothing else of a zip.
                file.write("PK\3\4 but not a zip");
            },
            "text.zip", {}, {}, {"text.zip/x.jpg"}, true},
        Row{"MemberLargerThanTheLimit",
            [](const QString& p) {
                // 2 << 20 is 2 MiB of zeros against a 1 MiB limit. Both members are listed, but
                // only small.jpg can be extracted, and no message is shown.
                ASSERT_TRUE(WriteZip(p + "/big.zip", {{"big.jpg", QByteArray(2 << 20, '\0')}, {"small.jpg", Photo1}}));
            },
            "big.zip", {"big.jpg", "small.jpg"}, {{"big.zip/small.jpg", Photo1}}, {"big.zip/big.jpg"}, false,
            ArchiveLimits{1 << 20, 100'000, 16}},
        Row{"MemberExpandingBeyondItsDeclaredSize",
            [](const QString& p) {
                // 2 MB of zeros whose headers claim 100 bytes.
                ASSERT_TRUE(WriteZip(p + "/lie.zip", {{"lie.jpg", QByteArray(2 << 20, '\0')}}));
                QFile file(p + "/lie.zip");
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                QByteArray bytes = file.readAll();
                const qsizetype central = bytes.indexOf("PK\1\2");
                ASSERT_GT(central, 0);
                const char hundred[4] = {100, 0, 0, 0};
                // Offset 22 of the local header at the start of the file is its uncompressed size.
                // Offset 24 of the central record is the same field there. Both get the
                // little-endian value 100.
                bytes.replace(22, 4, hundred, 4);
                bytes.replace(central + 24, 4, hundred, 4);
                file.seek(0);
                file.write(bytes);
            },
            "lie.zip", {"lie.jpg"}, {}, {"lie.zip/lie.jpg"}, false, ArchiveLimits{1 << 20, 100'000, 16}},
        Row{"NestingDeeperThanTheLimit",
            [](const QString& p) {
                // Six archive levels against a depth limit of 3. The deep folder lists nothing and
                // x.jpg is refused, without a message.
                const QByteArray bytes = nestedZips(p + "/scratch", 6);
                QFile file(p + "/deep.zip");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            },
            "deep.zip/z.zip/z.zip/z.zip/z.zip/z.zip", {}, {},
            {"deep.zip/z.zip/z.zip/z.zip/z.zip/z.zip/x.jpg"}, false, ArchiveLimits{1 << 20, 100'000, 3}},
        Row{"MoreEntriesThanTheLimit",
            [](const QString& p) {
                std::vector<ZipMember> many;
                // 60 empty members against an entry limit of 50. The whole archive lists nothing
                // and shows a message.
                for (int i = 0; i < 60; ++i) many.push_back({QByteArray::number(i) + ".jpg", {}});
                ASSERT_TRUE(WriteZip(p + "/many.zip", many));
            },
            "many.zip", {}, {}, {"many.zip/1.jpg"}, true, ArchiveLimits{1 << 20, 50, 16}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.Case); });

}  // namespace

#include "folders/FolderTree.h"

namespace {

// The children of a node as "text" or "text*" for archives, in order.
QStringList childTexts(const FolderNode* node)
{
    QStringList texts;
    // The "*" puts the Archive flag into the same string, so one list comparison checks both the
    // names and the flags.
    for (const auto& child : node->Children) texts << child->Text + (child->Archive ? "*" : "");
    return texts;
}

class ZipTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        photos = sandbox.file("photos");
        ASSERT_TRUE(QDir().mkpath(photos));
        // Built with zipBytes so no scratch file is left among the photos.
        const QByteArray inner = zipBytes(photos + "/scratch", {{"in/x.jpg", Photo1}, {"in2/y.jpg", Photo2}});
        // Mixes explicit folder entries (a/, a/b/), a file whose folders d/e have no entries of
        // their own, a nested archive, and an entry that climbs out with "..".
        ASSERT_TRUE(WriteZip(photos + "/trip.zip", {{"a/", {}},
                                                    {"a/b/", {}},
                                                    {"a/b/c.jpg", Photo1},
                                                    {"d/e/f.jpg", Photo1},
                                                    {"inner.zip", inner},
                                                    {"top.jpg", Photo2},
                                                    {"../up/x.jpg", Photo2}}));
    }
    // Passes the folder being expanded as current, with zip support on and the sandbox's Temp as
    // the place for opening nested archives.
    FolderFillContext context(const QString& current) const { return {current, true, sandbox.file("Temp")}; }

    TempFolder sandbox;
    QString photos;
    ScriptedDialogs dialogs;
};

TEST_F(ZipTree, FoldersOfEveryLevelAndArchivesInsideBecomeChildren)
{
    FolderTreeModel model;
    FolderNode* root = model.Reset(photos);
    FolderNode* zip = root->AddChild("trip.zip", true);
    ExpandFolderNode(zip, photos + "/trip.zip", context(photos + "/trip.zip"));
    // A folder path of several levels is one child; the climbing entry gives none.
    EXPECT_EQ(childTexts(zip), QStringList({"a", "a/b", "d/e", "inner.zip*"}));
    EXPECT_TRUE(zip->Archive);

    FolderNode* a = zip->FindChild("a");
    ASSERT_NE(a, nullptr);
    // NodeFolderPath gives the path through the archive, and the same path serves as the folder
    // and as current.
    ExpandFolderNode(a, model.NodeFolderPath(a), context(model.NodeFolderPath(a)));
    EXPECT_EQ(childTexts(a), QStringList({"b"}));
    EXPECT_FALSE(a->Archive);

    // The archive inside: opened below Temp and gone again afterwards.
    FolderNode* inner = zip->FindChild("inner.zip");
    ASSERT_NE(inner, nullptr);
    ExpandFolderNode(inner, model.NodeFolderPath(inner), context(model.NodeFolderPath(inner)));
    EXPECT_EQ(childTexts(inner), QStringList({"in", "in2"}));
    EXPECT_FALSE(inner->Archive);  // opened, it shows as a folder of the outer archive
    FolderNode* in = inner->FindChild("in");
    ASSERT_NE(in, nullptr);
    ExpandFolderNode(in, model.NodeFolderPath(in), context(model.NodeFolderPath(in)));
    EXPECT_TRUE(in->Children.empty());
    EXPECT_FALSE(in->Archive);
    EXPECT_TRUE(filesBelow(sandbox.file("Temp")).isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ZipTree, WithoutTheZipLibraryNothingIsOpened)
{
    FolderTreeModel model;
    FolderNode* zip = model.Reset(photos)->AddChild("trip.zip", true);
    FolderFillContext off = context(photos + "/trip.zip");
    // With zip support off, expanding the archive node adds no children. Listing with the same
    // flag off returns an empty list.
    off.UnzipAvailable = false;
    ExpandFolderNode(zip, photos + "/trip.zip", off);
    EXPECT_TRUE(zip->Children.empty());
    EXPECT_TRUE(ListArchiveFolder({sandbox.file("Temp"), false}, photos + "/trip.zip").isEmpty());
}

TEST(ArchivePaths, SplitFindsTheArchiveThatExists)
{
    TempFolder disk;
    // The file holds only "PK". The expected splits show that splitting goes by which path prefix
    // exists as a file, not by archive contents.
    disk.write("p/trip.zip", "PK");
    const QString zip = disk.file("p/trip.zip");
    struct Case {
        // A non-empty Member always ends in "/". inner.zip/day2 stays in Member because inner.zip
        // does not exist on disk.
        QString path, archive, member;
    } cases[] = {
        {zip, zip, ""},
        {zip + "/day1", zip, "day1/"},
        {zip + "/day1/", zip, "day1/"},
        {zip + "/inner.zip/day2", zip, "inner.zip/day2/"},
        {disk.file("p"), "", ""},        // a real folder
        {disk.file("p/gone/x"), "", ""}, // leads nowhere real
        {"relative/x", "", ""},
    };
    for (const Case& c : cases) {
        const ArchiveSplit split = SplitArchivePath(c.path);
        EXPECT_EQ(split.Archive, c.archive) << qPrintable(c.path);
        EXPECT_EQ(split.Member, c.member) << qPrintable(c.path);
    }
}

TEST(ArchivePaths, DeleteTempTreeNeverTakesARootOrFollowsLinks)
{
    TempFolder disk;
    disk.write("keep/precious.jpg", "x");
    disk.write("Temp/_1/a/b.jpg", "x");
    // A link inside the tree points at a folder outside it. Deleting the tree must remove only the
    // link and keep keep/precious.jpg.
    ASSERT_TRUE(QFile::link(disk.file("keep"), disk.file("Temp/_1/a/link")));
    DeleteTempTree(disk.file("Temp/_1/"));  // a trailing "/" is refused
    EXPECT_TRUE(QFileInfo::exists(disk.file("Temp/_1/a/b.jpg")));
    DeleteTempTree(disk.file("Temp/_1"));
    EXPECT_FALSE(QFileInfo::exists(disk.file("Temp/_1")));
    EXPECT_TRUE(QFileInfo::exists(disk.file("keep/precious.jpg")));
}

}  // namespace
