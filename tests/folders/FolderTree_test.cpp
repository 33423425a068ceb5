// The folder tree model, folder labels and the folder-selection rules.
#include "folders/FolderLabel.h"
#include "folders/FolderTree.h"
#include "folders/FolderTreeState.h"
#include "folders/PhotoList.h"

#include "folders/FolderFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The tree as text: "root(child(grandchild) other)"; archives end in "*",
// expanded nodes start with "+".
QString shape(const FolderNode* node)
{
    QString text = (node->Expanded ? QStringLiteral("+") : QString()) + node->Text +
                   (node->Archive ? QStringLiteral("*") : QString());
    if (node->Children.empty()) return text;
    QStringList children;
    for (const auto& child : node->Children) children << shape(child.get());
    return text + u'(' + children.join(u' ') + u')';
}

// A photo folder with two branches, files and an archive, on disk.
class TreeOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"photo/alpha/a1/a1x", "photo/Beta/b1/b1a/deep/deeper", "photo/Beta/b2",
                                   "photo/gamma", "photo/.cache/inside", "photo/alpha/nested.zip.d"})
            ASSERT_TRUE(QDir().mkpath(disk.file(QLatin1String(folder))));
        disk.write("photo/trip.ZIP", "PK");
        disk.write("photo/alpha/inner.zip", "PK");
        disk.write("photo/note.jpg", "x");
        photo = disk.file("photo");
    }
    QString at(const QString& relative) const { return photo + u'/' + relative; }

    TempFolder disk;
    QString photo;
};

}  // namespace

TEST_F(TreeOnDisk, FirstLevelShowsItsSubFoldersAndDeeperLevelsOnlyTowardsTheCurrentFolder)
{
    FolderTreeModel model;
    FolderNode* root = model.Reset(photo);
    FolderNode* result = FillFolderNode(root, photo, {at("Beta/b1/b1a"), true, {}});
    SortChildren(root, true);
    // alpha/a1/a1x and Beta/b1/b1a/deep/deeper lie off the way or too deep;
    // .zip files only at the first level; dot folders never.
    EXPECT_EQ(shape(root), "photo(alpha(a1 nested.zip.d) Beta(b1(b1a(deep)) b2) gamma trip.ZIP*)");
    EXPECT_EQ(model.NodeFolderPath(result), at("Beta/b1/b1a"));

    FolderTreeModel withoutZip;
    root = withoutZip.Reset(photo);
    result = FillFolderNode(root, photo, {photo, false, {}});
    SortChildren(root, true);
    EXPECT_EQ(shape(root), "photo(alpha(a1 nested.zip.d) Beta(b1 b2) gamma)");
    EXPECT_EQ(result, root);
}

// A link back to the folder itself or to one above it would make the tree
// and the next-folder walk go round forever; a link elsewhere is a folder.
TEST_F(TreeOnDisk, LinksBackUpThePathAreNotFollowed)
{
    ASSERT_TRUE(QDir().mkpath(disk.file("elsewhere/e1")));
    ASSERT_TRUE(QFile::link(".", at("loop")));
    ASSERT_TRUE(QFile::link("..", at("gamma/up")));
    ASSERT_TRUE(QFile::link(disk.path(), at("gamma/top")));
    ASSERT_TRUE(QFile::link(disk.file("elsewhere"), at("gamma/away")));
    FolderTreeModel model;
    FolderNode* root = model.Reset(photo);
    FolderNode* reached = FillFolderNode(root, photo, {at("gamma/away"), false, {}});
    SortChildren(root, true);
    EXPECT_EQ(shape(root), "photo(alpha(a1 nested.zip.d) Beta(b1 b2) gamma(away(e1)))");
    EXPECT_EQ(model.NodeFolderPath(reached), at("gamma/away"));
}

TEST_F(TreeOnDisk, RebuildOpensTheWayDownToThePathWhateverItsCase)
{
    FolderTreeModel model;
    FolderNode* reached = RebuildTree(model, photo, at("beta/B1"), {at("beta/B1"), false, {}});
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(model.NodeFolderPath(reached), at("Beta/b1"));
    // Each level on the way is refilled and open; case-insensitive order.
    EXPECT_EQ(shape(model.Root()).toStdString(), "+photo(alpha(a1 nested.zip.d) +Beta(+b1(b1a(deep)) b2) gamma)");

    // A path that leaves the tree stops at the last folder found.
    reached = RebuildTree(model, photo, at("Beta/missing/x"), {at("Beta/missing/x"), false, {}});
    EXPECT_EQ(model.NodeFolderPath(reached), at("Beta"));
    // A path outside the photo folder, even one sharing its beginning, stays on the root.
    reached = RebuildTree(model, photo, photo + QStringLiteral("s2/Beta"), {photo + QStringLiteral("s2/Beta"), false, {}});
    EXPECT_TRUE(reached->IsRoot());
}

TEST_F(TreeOnDisk, ExpandingANodeRefillsItSorted)
{
    FolderTreeModel model;
    RebuildTree(model, photo, photo, {photo, false, {}});
    FolderNode* beta = model.Root()->FindChild("BETA");
    ASSERT_NE(beta, nullptr);
    ASSERT_TRUE(QDir().mkpath(at("Beta/B0")));
    ExpandFolderNode(beta, model.NodeFolderPath(beta), {at("Beta/b1"), false, {}});
    EXPECT_EQ(shape(beta), "+Beta(B0 b1(b1a) b2)");
    // A node of a file that is no archive is emptied, and says why.
    ScriptedDialogs dialogs;
    FolderNode* zipNode = model.Root()->AddChild("trip.ZIP", true);
    zipNode->AddChild("stale");
    ExpandFolderNode(zipNode, at("trip.ZIP"), {at("trip.ZIP"), true, disk.file("Temp")});
    EXPECT_TRUE(zipNode->Children.empty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0][0].startsWith(QStringLiteral("ファイル「trip.ZIP」は、ZIP圧縮ファイルではないようです。")));
}

TEST(FolderPaths, RootTextsJoinsAndLeadingParts)
{
    EXPECT_EQ(RootNodeText("/home/u/Photo"), "Photo");
    EXPECT_EQ(RootNodeText("/"), "/");
    FolderTreeModel model;
    FolderNode* root = model.Reset("/");
    FolderNode* leaf = root->AddChild("home")->AddChild("写真");
    EXPECT_EQ(model.NodeFolderPath(leaf), "/home/写真");
    EXPECT_EQ(model.NodeFolderPath(root), "/");
    EXPECT_EQ(model.NodeAt(leaf->IndexPath()), leaf);

    EXPECT_TRUE(FolderContains("/x/Photo", "/X/photo/a"));
    EXPECT_TRUE(FolderContains("/x/Photo", "/x/Photo"));
    EXPECT_FALSE(FolderContains("/x/Photo", "/x/Photos2"));
    EXPECT_FALSE(FolderContains("", "/x"));
    EXPECT_EQ(ComponentsBelow("/x/Photo", "/x/Photo/a//b/"), (QStringList{"a", "b"}));
    EXPECT_EQ(ComponentsBelow("/", "/a/b"), (QStringList{"a", "b"}));
}

TEST(FolderPaths, ArchiveOfAPathIntoAZip)
{
    TempFolder disk;
    disk.write("p/trip.zip", "PK");
    EXPECT_EQ(ExistingArchiveOf(disk.file("p/trip.zip/day1/x")), disk.file("p/trip.zip"));
    EXPECT_EQ(ExistingArchiveOf(disk.file("p")), "");
    EXPECT_EQ(ExistingArchiveOf(disk.file("p/gone/x")), "");
}

namespace {

// root(a(a1 a2) b(b1(b1x)))
struct SmallTree {
    FolderTreeModel model;
    FolderNode *root, *a, *a1, *a2, *b, *b1, *b1x;
    SmallTree()
    {
        root = model.Reset("/p");
        a = root->AddChild("a");
        a1 = a->AddChild("a1");
        a2 = a->AddChild("a2");
        b = root->AddChild("b");
        b1 = b->AddChild("b1");
        b1x = b1->AddChild("b1x");
    }
};

}  // namespace

TEST(FolderSteps, NextFolderWalksTheWholeTreeAndEndsOnTheRoot)
{
    SmallTree t;
    std::vector<FolderNode*> visited;
    FolderNode* at = t.root;
    for (int i = 0; i < 7; ++i) {
        at = NextFolderStep(at).target;
        visited.push_back(at);
    }
    EXPECT_EQ(visited, (std::vector<FolderNode*>{t.a, t.a1, t.a2, t.b, t.b1, t.b1x, t.root}));

    // From the last leaf the branches left behind are closed.
    const FolderStep last = NextFolderStep(t.b1x);
    EXPECT_EQ(last.collapse, (std::vector<FolderNode*>{t.b1, t.b}));
    const FolderStep midway = NextFolderStep(t.a2);
    EXPECT_EQ(midway.target, t.b);
    EXPECT_EQ(midway.collapse, std::vector<FolderNode*>{t.a});

    FolderTreeModel bare;
    EXPECT_EQ(NextFolderStep(bare.Reset("/q")).target, nullptr);
    EXPECT_EQ(NextFolderStep(nullptr).target, nullptr);
}

TEST(FolderSteps, PreviousFolderGoesToTheSiblingBeforeOrUp)
{
    SmallTree t;
    const FolderStep sibling = PreviousFolderStep(t.b);
    EXPECT_EQ(sibling.target, t.a);
    EXPECT_EQ(sibling.collapse, std::vector<FolderNode*>{t.b});
    EXPECT_EQ(PreviousFolderStep(t.a1).target, t.a);
    EXPECT_TRUE(PreviousFolderStep(t.a1).collapse.empty());
    EXPECT_EQ(PreviousFolderStep(t.a).target, t.root);
    EXPECT_EQ(PreviousFolderStep(t.root).target, nullptr);
}

namespace {

// Every character 10 pixels wide.
int fixedWidth(const QString& text) { return 10 * int(text.toUcs4().size()); }

FolderLabelLines label(const QString& path, int width = 200)
{
    const FolderLabelRoles roles{"/home/u/Documents", "/home/u/Pictures", "/home/u/Desktop", 247};
    return FolderLabelText(path, width, roles, fixedWidth);
}

}  // namespace

TEST(FolderLabels, LinesAndSpecialFolders)
{
    struct Case {
        const char* path;
        int width;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"", 200, "（未設定）", " "},
        {"/srv/a", 200, "/srv/a", " "},
        // a = 100: ten characters on line 1; line 2 keeps what fits in 92 with "…".
        {"/srv/photos/2023/summer-trip", 200, "/srv/photo", "…mer-trip"},
        // The rest fits whole: no "…".
        {"/srv/photos/abc", 200, "/srv/photo", "s/abc"},
        // Width 0: the folder panel's labels, 247 − 47 = 200 pixels a line.
        {"/srv/photos/2023/summer-trip", 0, "/srv/photos/2023/sum", "mer-trip"},
        {"/home/u/Pictures/旅行/2023", 200, "マイ ピクチャ/旅行", "/2023"},
        {"/HOME/u/pictures", 200, "マイ ピクチャ", " "},
        {"/home/u/Documents/x", 400, "マイ ドキュメント/x", " "},
        {"/home/u/Desktop", 200, "デスクトップ", " "},
        // Only whole folders are replaced.
        {"/home/u/Pictures2", 400, "/home/u/Pictures2", " "},
    };
    for (const Case& c : cases) {
        const FolderLabelLines lines = label(QString::fromUtf8(c.path), c.width);
        EXPECT_EQ(lines.Line1, QString::fromUtf8(c.line1)) << c.path;
        EXPECT_EQ(lines.Line2, QString::fromUtf8(c.line2)) << c.path;
    }
    EXPECT_EQ(label("/srv/a").Joined(), "/srv/a/ ");
}

TEST(FolderLabels, AVeryLongPathShowsItsBeginningAndItsEnd)
{
    const QString path = QStringLiteral("/mnt/archive/") + QString(300, u'x') + QStringLiteral("/最後のフォルダ");
    const FolderLabelLines lines = label(path, 240);  // 12 characters a line
    EXPECT_EQ(lines.Line1, "/mnt/archive");
    EXPECT_EQ(lines.Line2, QStringLiteral("…xx/最後のフォルダ"));
    EXPECT_LE(fixedWidth(lines.Line2), 120 - 8);
    // No set role matches everything.
    const FolderLabelRoles none{};
    EXPECT_EQ(FolderLabelText("/a", 200, none, fixedWidth).Line1, "/a");
}

TEST(FolderSelection, LeadingPartOfAPhotoFolder)
{
    ViewerState s;
    s.PhotoFolderPath = {QString(), QString(), "/x/Photo", "/y"};
    // A photo folder that is a leading part claims the folder, even across a name.
    EXPECT_EQ(PhotoFolderOwning(s, "/x/Photos2"), 2);
    EXPECT_EQ(PhotoFolderOwning(s, "/X/PHOTO/sub"), 2);
    EXPECT_EQ(PhotoFolderOwning(s, "/y/z"), 3);
    EXPECT_EQ(PhotoFolderOwning(s, "/z"), 0);
    s.PhotoFolderPath[1] = "/x";
    EXPECT_EQ(PhotoFolderOwning(s, "/x/Photo/sub"), 1);  // the first one wins
    EXPECT_EQ(FolderOfPhoto("/x/Photos2/a.jpg"), "/x/Photos2");
    EXPECT_EQ(FolderOfPhoto("/a.jpg"), "/");
}

TEST(FolderSelection, PhotoFoundByNameOrByItsCompanion)
{
    ViewerState s;
    s.PhotoCount = 2;
    s.PhotoList[1].Name = "b.jpg";
    s.PhotoList[2].Name = "IMG_1_jpg.kvo";
    EXPECT_EQ(FindListedPhoto(s, "B.JPG"), 1);
    EXPECT_EQ(FindListedPhoto(s, "IMG_1.JPG"), 2);
    EXPECT_EQ(FindListedPhoto(s, "c.jpg"), 0);
    EXPECT_EQ(FindListedPhoto(s, "noext"), 0);
}

TEST(FolderChange, StaleListAfterChangesOnDisk)
{
    PhotoFolder folder;
    folder.add("a.jpg");
    folder.add("b.JPG");
    folder.add("readme.txt");
    ViewerState s;
    s.CurrentFolder = folder.path();
    BuildPhotoList(s);
    ASSERT_EQ(s.PhotoCount, 2);
    EXPECT_FALSE(PhotoListIsStale(s));

    folder.add("notes.doc");  // not a photo
    EXPECT_FALSE(PhotoListIsStale(s));
    folder.add("c.tif");
    EXPECT_TRUE(PhotoListIsStale(s));
    BuildPhotoList(s);
    EXPECT_FALSE(PhotoListIsStale(s));

    ASSERT_TRUE(QFile::remove(folder.file("b.JPG")));
    EXPECT_TRUE(PhotoListIsStale(s));
    BuildPhotoList(s);
    EXPECT_FALSE(PhotoListIsStale(s));

    // A photo hidden by its companion is never in the list: always stale.
    folder.add("a_jpg.kvo", "kvo");
    BuildPhotoList(s);
    ASSERT_EQ(FindListedPhoto(s, "a_jpg.kvo"), 1);
    EXPECT_TRUE(PhotoListIsStale(s));

    // A folder that has gone lists nothing.
    s.CurrentFolder = folder.file("gone");
    EXPECT_TRUE(PhotoListIsStale(s));
    s.PhotoCount = 0;
    EXPECT_FALSE(PhotoListIsStale(s));
}

TEST(FolderChange, PositionAfterARebuild)
{
    ViewerState s;
    EXPECT_EQ(PositionAfterRebuild(s, "x.jpg"), 0);
    s.PhotoCount = 3;
    s.PhotoList[1].Name = "a.jpg";
    s.PhotoList[2].Name = "b.jpg";
    s.PhotoList[3].Name = "c.jpg";
    EXPECT_EQ(PositionAfterRebuild(s, "B.jpg"), 2);
    EXPECT_EQ(PositionAfterRebuild(s, "gone.jpg"), 3);
    EXPECT_EQ(PositionAfterRebuild(s, ""), 3);
}
