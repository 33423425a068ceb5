/*
 * Tests RenameDiskFolder, which renames a folder under the photo folder, and MovedPath, which
 * rewrites paths that lie inside a renamed folder. Each test builds a FileOpsFixture with photos,
 * sets the state's folder paths and calls RenameDiskFolder with hooks that count settings saves
 * and tree rebuilds and record favourite renames. It then compares the file tree, the state paths
 * and the hook counts. A refusal is recognised by an unchanged tree and exactly one message shown.
 */
#include "fileops/FolderRename.h"

#include "FileOpsFixture.h"

#include <gtest/gtest.h>

namespace {

struct Calls {
    int saves = 0, rebuilds = 0;
    QStringList favourites;
    FolderRenameHooks hooks()
    {
        // The hooks are given in order: the first counts saves, the second counts tree rebuilds,
        // the third appends each from/to pair. They capture this, so the Calls object must outlive
        // the call.
        return {[this] { ++saves; }, [this] { ++rebuilds; },
                [this](const QString& from, const QString& to) { favourites << from << to; }};
    }
};

}  // namespace

// A sub-folder renamed: the folder shown, the remembered folder, the displayed
// photo's folder and the thumbnail cache follow; the photo folder stays.
TEST(RenameDiskFolder, SubFolderTakesEverythingPointingIntoItAlong)
{
    FileOpsFixture f;
    // By default the fixture also writes cache files for the photo, as the expected tree shows.
    f.photo("旅行/a.jpg");
    f.photo("旅行/deep/b.jpg");
    auto& s = *f.state;
    // These paths are the renamed folder or lie inside it, so each must be rewritten by prefix;
    // PhotoFolderPath[1] is its parent and must not be.
    s.CurrentFolder = s.FolderLastPath[1] = f.file("photos/旅行");
    s.DisplayedFolder = f.file("photos/旅行/deep");
    s.FolderLastPath[2] = f.file("photos/旅行/deep");
    Calls calls;

    EXPECT_TRUE(RenameDiskFolder(s, f.file("photos/旅行"), "trip", calls.hooks()));

    // The thumbnail cache mirrors the photo tree under program/Thumbnail/01, so it is renamed
    // along with it.
    EXPECT_EQ(f.tree(), (QStringList{"photos/trip/a.jpg", "photos/trip/deep/b.jpg",
                                     "program/Thumbnail/01/photos/trip/a_jpg.bmp", "program/Thumbnail/01/photos/trip/a_jpg.dat",
                                     "program/Thumbnail/01/photos/trip/deep/b_jpg.bmp",
                                     "program/Thumbnail/01/photos/trip/deep/b_jpg.dat"}));
    EXPECT_EQ(s.CurrentFolder, f.file("photos/trip"));
    EXPECT_EQ(s.FolderLastPath[1], f.file("photos/trip"));
    EXPECT_EQ(s.FolderLastPath[2], f.file("photos/trip/deep"));
    EXPECT_EQ(s.DisplayedFolder, f.file("photos/trip/deep"));
    EXPECT_EQ(s.PhotoFolderPath[1], f.file("photos"));
    // No save here, because the photo folder setting itself did not change; compare the renamed
    // photo folder below, which saves once.
    EXPECT_EQ(calls.saves, 0);
    EXPECT_EQ(calls.rebuilds, 1);
    EXPECT_EQ(calls.favourites, (QStringList{f.file("photos/旅行"), f.file("photos/trip")}));
    EXPECT_TRUE(s.IgnoreNextFolderChange);
}

TEST(RenameDiskFolder, ThePhotoFolderItselfIsSavedInTheSettings)
{
    FileOpsFixture f;
    f.photo("a.jpg");
    Calls calls;
    EXPECT_TRUE(RenameDiskFolder(*f.state, f.file("photos"), "pictures", calls.hooks()));
    EXPECT_EQ(f.state->PhotoFolderPath[1], f.file("pictures"));
    EXPECT_EQ(f.state->CurrentFolder, f.file("pictures"));
    EXPECT_EQ(calls.saves, 1);
    EXPECT_TRUE(QFileInfo(f.file("program/Thumbnail/01/pictures/a_jpg.bmp")).isFile());
}

// Names that keep the dialog open with a message, and nothing renamed.
TEST(RenameDiskFolder, RefusalsKeepTheDialogOpen)
{
    // Each collision is matched without regard to letter case: "Sub" against sub, "OTHER" against
    // other, and a file named a.jpg.
    const struct { QString typed; QString firstLine; } cases[] = {
        {"Sub", "フォルダ名「Sub」は"},      // the same folder in another letter case
        {"OTHER", "フォルダ名「OTHER」は"},  // another folder in any case
        {"a.jpg", "フォルダ名「a.jpg」は"},  // a file of that name
        {"", "フォルダ名「」は"},
        {"..", "フォルダ名「..」は"},
        {"a/b", "フォルダ名に「\\/:*?\"<>|」の文字は使用できません。"},
        {QString("a") + QChar(0), "フォルダ名に制御文字は使用できません。"},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case, so one case's files never affect the next.
        FileOpsFixture f;
        f.photo("sub/x.jpg");
        f.photo("other/y.jpg", false);
        f.photo("a.jpg", false);
        const QStringList before = f.tree();
        Calls calls;

        // False means the dialog stays open.
        EXPECT_FALSE(RenameDiskFolder(*f.state, f.file("photos/sub"), c.typed, calls.hooks())) << c.typed.toStdString();

        EXPECT_EQ(f.tree(), before) << c.typed.toStdString();
        ASSERT_EQ(f.dialogs.shown.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(f.dialogs.shown[0][0], c.firstLine);
        EXPECT_EQ(calls.rebuilds, 0);
    }
}

// The unchanged name returns true, so the dialog closes, but shows nothing and rebuilds nothing.
TEST(RenameDiskFolder, TheSameNameClosesWithoutChange)
{
    FileOpsFixture f;
    f.photo("sub/x.jpg");
    const QStringList before = f.tree();
    Calls calls;
    EXPECT_TRUE(RenameDiskFolder(*f.state, f.file("photos/sub"), "sub", calls.hooks()));
    EXPECT_EQ(f.tree(), before);
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
    EXPECT_EQ(calls.rebuilds, 0);
}

TEST(MovedPath, ReplacesOnlyAWholeLeadingFolder)
{
    EXPECT_EQ(MovedPath("/p/a/b", "/p/a", "/p/c"), "/p/c/b");
    // The match ignores letter case, so "/p/A" counts as "/p/a" and becomes "/p/c". "/p/ab" is
    // left alone because "a" is not a whole folder there.
    EXPECT_EQ(MovedPath("/p/A", "/p/a", "/p/c"), "/p/c");
    EXPECT_EQ(MovedPath("/p/ab", "/p/a", "/p/c"), "/p/ab");
    EXPECT_EQ(MovedPath("", "/p/a", "/p/c"), "");
}
