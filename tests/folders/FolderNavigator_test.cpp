// Moving between folders without a window: a recording view stands in for
// the folder panel, and the folders are real ones on disk.
#include "folders/FolderNavigator.h"

#include "decode/JpegCodec.h"
#include "support/Fixtures.h"
#include "support/PhotoFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The folder path a node stands for, as the node texts from the root down.
QString NodeName(const FolderNode* node)
{
    // A null node prints as "(null)", so log entries and failure messages stay readable when a
    // lookup found nothing.
    if (!node) return QStringLiteral("(null)");
    QStringList parts;
    // Walks up through Parent, prepending each Text, so the root comes first: node "sub" under
    // "one" under "photos" gives "photos/one/sub".
    for (; node; node = node->Parent) parts.prepend(node->Text);
    return parts.join(u'/');
}

// Records what the navigator asks of the window, in order.
class RecordingView : public FolderView {
public:
    // Each override logs one entry. radio and selected also keep the latest value, so tests can
    // follow the selection without parsing the log.
    void CheckFolderRadio(int n) override { log << QStringLiteral("radio %1").arg(n); radio = n; }
    void RefreshFolderLabels() override { log << QStringLiteral("labels"); }
    void ClearTree() override { log << QStringLiteral("clear"); }
    void MirrorTree(FolderNode* node) override { log << QStringLiteral("mirror ") + NodeName(node); }
    void MirrorChildren(FolderNode* node) override { log << QStringLiteral("children ") + NodeName(node); }
    void CollapseNode(FolderNode* node) override { log << QStringLiteral("collapse ") + NodeName(node); }
    void SelectNode(FolderNode* node) override
    {
        log << QStringLiteral("select ") + NodeName(node);
        selected = node;
    }
    void BeginTreeWork(bool) override
    {
        // depth counts open begin/end pairs. TearDown expects it back at 0 after every test.
        log << QStringLiteral("begin");
        ++depth;
    }
    void EndTreeWork() override
    {
        log << QStringLiteral("end");
        // An end with no matching begin drives depth below 0 and is remembered even if a later
        // begin brings the count back.
        if (--depth < 0) unbalanced = true;
    }
    void DrawStrip(int direction, bool refresh) override
    {
        // Logged as "strip <direction> refresh" or "strip <direction> keep". The tests tell a full
        // redraw from a kept strip by that last word.
        log << QStringLiteral("strip %1 %2").arg(direction).arg(refresh ? "refresh" : "keep");
    }
    void GreyStrip() override { log << QStringLiteral("grey"); }
    void OpenPhoto(int index) override { log << QStringLiteral("open %1").arg(index); }
    void SaveSettings() override { log << QStringLiteral("save"); }

    // The log entries starting with prefix.
    QStringList Calls(const QString& prefix) const
    {
        QStringList out;
        // Filters by prefix, so "strip" matches both the refresh and the keep form.
        for (const QString& entry : log)
            if (entry.startsWith(prefix)) out << entry;
        return out;
    }

    QStringList log;
    int radio = -1;
    FolderNode* selected = nullptr;
    int depth = 0;
    bool unbalanced = false;
};

// Two photo folders and another folder on disk:
//   photos/   a.jpg b.jpg c.jpg notes.txt
//     one/    x1.jpg x2.jpg  (sub/ y.jpg)
//     two/    z1.jpg z2.jpg z3.jpg readme.txt
//   second/   s1.jpg s2.jpg
//   outside/  o1.jpg o2.jpg o3.jpg
class FolderNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One small encoded JPEG is written under every photo name, so the folders differ only in
        // their file names.
        Dib picture(8, 8);
        picture.Fill(90, 120, 150);
        jpeg = JpegCodec::Encode(picture, 90);
        ASSERT_FALSE(jpeg.isEmpty());
        for (const char* name : {"photos/a.jpg", "photos/b.jpg", "photos/c.jpg", "photos/one/x1.jpg",
                                 "photos/one/x2.jpg", "photos/one/sub/y.jpg", "photos/two/z1.jpg",
                                 "photos/two/z2.jpg", "photos/two/z3.jpg", "second/s1.jpg",
                                 "second/s2.jpg", "outside/o1.jpg", "outside/o2.jpg", "outside/o3.jpg"})
            disk.write(QLatin1String(name), jpeg);
        // The .txt files are there to check that non-photo files stay out of the lists.
        disk.write("photos/notes.txt", "text");
        disk.write("photos/two/readme.txt", "text");

        // Slots 1 and 2 point at "photos" and "second", each remembered at its top, and slot 1 is
        // the selected photo folder.
        s.UnzipAvailable = false;
        s.PhotoFolderPath[1] = At("photos");
        s.PhotoFolderPath[2] = At("second");
        s.FolderLastPath[1] = At("photos");
        s.FolderLastPath[2] = At("second");
        s.PhotoFolderNo = 1;
    }
    void TearDown() override
    {
        // Checked after every test: any tree work the navigator began must have ended, and the
        // commands must be enabled again.
        EXPECT_EQ(view.depth, 0) << "tree work begun and not ended";
        EXPECT_FALSE(view.unbalanced) << "tree work ended more often than begun";
        EXPECT_TRUE(s.CommandsEnabled) << "tree work left the commands disabled";
    }

    QString At(const QString& relative) const { return disk.file(relative); }

    QStringList Listed() const
    {
        QStringList names;
        // PhotoList is read from index 1 to PhotoCount inclusive.
        for (int i = 1; i <= s.PhotoCount; ++i) names << s.PhotoList[size_t(i)].Name;
        return names;
    }

    // Shows photo folder 1 at its root with nothing logged yet.
    void AtRoot()
    {
        nav.SelectPhotoFolder(1);
        ASSERT_EQ(s.CurrentFolder, At("photos"));
        // Clearing the log lets each test match only the calls its own steps cause.
        view.log.clear();
    }

    FolderNode* Child(FolderNode* node, const QString& name) const
    {
        // A null parent gives null plus a non-fatal failure, so one missing node reports instead
        // of stopping the test on a null dereference.
        FolderNode* child = node ? node->FindChild(name) : nullptr;
        EXPECT_NE(child, nullptr) << name.toStdString() << " not below " << NodeName(node).toStdString();
        return child;
    }

    TempFolder disk;
    QByteArray jpeg;
    // Records each shown message as a list of text parts and hands out scripted folder paths and
    // answers. The tests read shown, paths, answers and defaultNo.
    ScriptedDialogs dialogs;
    std::unique_ptr<ViewerState> owned = std::make_unique<ViewerState>();
    // s refers to the heap ViewerState, and nav is built from s and view. These members must stay
    // declared in this order, so that both exist before nav is constructed.
    ViewerState& s = *owned;
    RecordingView view;
    FolderNavigator nav{s, view};
};

// ---------------------------------------------------------------- the radios

TEST_F(FolderNavigatorTest, SelectingAPhotoFolderShowsWhereItWasLeft)
{
    s.FolderLastPath[1] = At("photos/two");
    // Slot 1 is remembered in its "two" subfolder at photo 2. Selecting the slot must restore both
    // the folder and the position.
    s.FolderPositions[1] = 2;
    nav.SelectPhotoFolder(1);

    EXPECT_EQ(view.radio, 1);
    EXPECT_EQ(s.PhotoFolderNo, 1);
    EXPECT_EQ(s.CurrentFolder, At("photos/two"));
    EXPECT_EQ(Listed(), (QStringList{"z1.jpg", "z2.jpg", "z3.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 2);
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror photos/two"});
    // The radio is checked first and the strip is drawn refreshed last. No save is expected from
    // only choosing a slot.
    EXPECT_EQ(view.log.first(), "radio 1");
    EXPECT_EQ(view.log.last(), "strip 1 refresh");
    EXPECT_TRUE(view.Calls("save").isEmpty());
}

TEST_F(FolderNavigatorTest, SelectingAPhotoFolderClampsThePositionToTheList)
{
    s.FolderLastPath[1] = At("photos/one");
    // Position 9 on a two-photo list is clamped to 2, and the clamped value is written back to the
    // slot.
    s.FolderPositions[1] = 9;
    nav.SelectPhotoFolder(1);
    EXPECT_EQ(Listed(), (QStringList{"x1.jpg", "x2.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 2);
    EXPECT_EQ(s.FolderPositions[1], 2);
}

TEST_F(FolderNavigatorTest, ARememberedSubFolderThatHasGoneFallsBackToTheTop)
{
    // A remembered path that no longer exists resets the slot's path to its top and its position
    // to 1.
    s.FolderLastPath[1] = At("photos/gone");
    s.FolderPositions[1] = 3;
    nav.SelectPhotoFolder(1);
    EXPECT_EQ(s.CurrentFolder, At("photos"));
    EXPECT_EQ(s.FolderLastPath[1], At("photos"));
    EXPECT_EQ(s.FolderPositions[1], 1);
    EXPECT_EQ(s.CurrentPhoto, 1);
    EXPECT_EQ(Listed(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror photos"});
}

TEST_F(FolderNavigatorTest, ASecondPhotoFolderIsSelectedByItsRadio)
{
    nav.SelectPhotoFolder(1);
    nav.FolderRadioClick(2);
    EXPECT_EQ(view.radio, 2);
    EXPECT_EQ(s.PhotoFolderNo, 2);
    EXPECT_EQ(s.CurrentFolder, At("second"));
    EXPECT_EQ(Listed(), (QStringList{"s1.jpg", "s2.jpg"}));
    ASSERT_NE(nav.Model().Root(), nullptr);
    EXPECT_EQ(nav.Model().Root()->Text, "second");
}

// ---------------------------------------------------------------- opening by path

TEST_F(FolderNavigatorTest, OpeningAPhotoInASubFolderSelectsItsNode)
{
    // Slot 2's position is set beforehand to show that opening a photo in slot 1 leaves it alone.
    s.FolderPositions[2] = 1;
    nav.OpenPhotoByPath(At("photos/one/x2.jpg"));

    EXPECT_EQ(view.radio, 1);
    EXPECT_EQ(s.PhotoFolderNo, 1);
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror photos/one"});
    EXPECT_EQ(Listed(), (QStringList{"x1.jpg", "x2.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 2);
    EXPECT_EQ(s.FolderLastPath[1], At("photos/one"));
    EXPECT_EQ(s.FolderPositions[1], 2);
    // The opened photo's folder and index become slot 1's remembered place.
    EXPECT_EQ(s.FolderPositions[2], 1);  // the other photo folder keeps its place
    // The strip is drawn before the photo opens, and the photo opens last.
    EXPECT_EQ(view.log.mid(view.log.size() - 2), (QStringList{"strip 1 keep", "open 2"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FolderNavigatorTest, OpeningAPhotoPicksTheOwningPhotoFolderAndCleansThePath)
{
    // A path with "." and ".." steps, in the second photo folder, in another case.
    nav.OpenPhotoByPath(At("photos/../second/./S2.JPG"));
    EXPECT_EQ(view.radio, 2);
    EXPECT_EQ(s.PhotoFolderNo, 2);
    EXPECT_EQ(s.CurrentFolder, At("second"));
    EXPECT_EQ(s.FolderPositions[2], 2);
    EXPECT_EQ(view.Calls("open"), QStringList{"open 2"});
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror second"});
}

TEST_F(FolderNavigatorTest, OpeningAPhotoOutsideThePhotoFoldersUsesTheOtherFolder)
{
    nav.SelectPhotoFolder(1);
    view.log.clear();
    // A photo outside every slot switches to slot 0. Its folder goes into OtherFolderPath, and the
    // tree is cleared and left without a root.
    nav.OpenPhotoByPath(At("outside/o3.jpg"));

    EXPECT_EQ(view.radio, 0);
    EXPECT_EQ(s.PhotoFolderNo, 0);
    EXPECT_EQ(s.OtherFolderPath, At("outside"));
    EXPECT_EQ(s.CurrentFolder, At("outside"));
    EXPECT_EQ(nav.Model().Root(), nullptr);
    EXPECT_FALSE(view.Calls("clear").isEmpty());
    EXPECT_TRUE(view.Calls("mirror").isEmpty());
    EXPECT_EQ(s.CurrentPhoto, 3);
    EXPECT_EQ(view.Calls("open"), QStringList{"open 3"});
    EXPECT_EQ(s.FolderLastPath[1], At("photos"));  // the photo folder's place is kept
}

TEST_F(FolderNavigatorTest, AMissingPhotoIsReportedAndNotOpened)
{
    // A missing file still switches to its folder and draws the strip. One dialog then names the
    // file, and nothing is opened.
    nav.OpenPhotoByPath(At("photos/one/nothere.jpg"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0],
              (QStringList{"画像ファイル", "「nothere.jpg」", "が見つかりませんでした。"}));
    EXPECT_TRUE(view.Calls("open").isEmpty());
    // The folder is still shown, its list drawn.
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(Listed(), (QStringList{"x1.jpg", "x2.jpg"}));
    EXPECT_EQ(view.log.last(), "strip 1 keep");
}

// ---------------------------------------------------------------- the tree

TEST_F(FolderNavigatorTest, NextAndPreviousFolderWalkTheSubFoldersInOrder)
{
    AtRoot();
    struct Step {
        bool next;
        const char* folder;
        QStringList listed;
    };
    // Next goes into a first child, then on to siblings, and wraps to the root after the last
    // folder. Previous from a first child goes to its parent. Every step saves the folder as the
    // slot's last path with position 1.
    const Step steps[] = {
        {true, "photos/one", {"x1.jpg", "x2.jpg"}},
        {true, "photos/one/sub", {"y.jpg"}},
        {true, "photos/two", {"z1.jpg", "z2.jpg", "z3.jpg"}},
        {true, "photos", {"a.jpg", "b.jpg", "c.jpg"}},  // past the last folder: back to the root
        {true, "photos/one", {"x1.jpg", "x2.jpg"}},
        {true, "photos/one/sub", {"y.jpg"}},
        {false, "photos/one", {"x1.jpg", "x2.jpg"}},   // a first child goes up to its parent
        {false, "photos", {"a.jpg", "b.jpg", "c.jpg"}},
    };
    FolderNode* selected = nav.Model().Root();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.folder);
        if (step.next) nav.NextFolder(selected);
        else nav.PreviousFolder(selected);
        // Each step starts from the node the view was last told to select, as the window would.
        selected = view.selected;
        EXPECT_EQ(s.CurrentFolder, At(QLatin1String(step.folder)));
        EXPECT_EQ(NodeName(selected), QLatin1String(step.folder));
        EXPECT_EQ(Listed(), step.listed);
        EXPECT_EQ(s.FolderLastPath[1], s.CurrentFolder);
        EXPECT_EQ(s.FolderPositions[1], 1);
    }
    // Leaving the "one" branch from its last leaf closed it.
    EXPECT_TRUE(view.Calls("collapse").contains("collapse photos/one"));
}

TEST_F(FolderNavigatorTest, PreviousFolderFromASiblingClosesTheOneLeft)
{
    AtRoot();
    FolderNode* two = Child(nav.Model().Root(), "two");
    // The press shows "two" first, so the log after clearing holds only what Previous does.
    nav.NodePressed(two);
    view.log.clear();
    // Previous from "two" goes to its earlier sibling "one" and collapses the node it left.
    nav.PreviousFolder(two);
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(view.Calls("collapse"), QStringList{"collapse photos/two"});
    // At the root there is nowhere to go back to.
    nav.PreviousFolder(nav.Model().Root());
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
}

TEST_F(FolderNavigatorTest, APressOnARowSelectsAndFillsItsFolder)
{
    AtRoot();
    FolderNode* one = Child(nav.Model().Root(), "one");
    nav.NodePressed(one);
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(view.Calls("select"), QStringList{"select photos/one"});
    EXPECT_EQ(view.Calls("children"), QStringList{"children photos/one"});
    // A press greys the strip once, fills the node's children, selects it and draws a refreshed
    // strip.
    EXPECT_EQ(view.Calls("grey").size(), 1);
    EXPECT_EQ(view.Calls("strip"), QStringList{"strip 1 refresh"});
    // A second press on the shown folder changes nothing.
    view.log.clear();
    // The pressed folder is already current, so neither the children nor the strip are touched.
    nav.NodePressed(one);
    EXPECT_TRUE(view.Calls("strip").isEmpty());
    EXPECT_TRUE(view.Calls("children").isEmpty());
}

TEST_F(FolderNavigatorTest, ThePressAfterAToggleDoesNotSelectASecondTime)
{
    AtRoot();
    FolderNode* two = Child(nav.Model().Root(), "two");
    // Expanding a node also shows its folder and list, but does not mirror its children.
    nav.NodeToggled(two, true);
    EXPECT_TRUE(two->Expanded);
    EXPECT_EQ(s.CurrentFolder, At("photos/two"));
    EXPECT_EQ(Listed(), (QStringList{"z1.jpg", "z2.jpg", "z3.jpg"}));
    // The toggled node keeps what it shows: it is not filled again.
    EXPECT_TRUE(view.Calls("children").isEmpty());

    // The press that came with the toggle is swallowed once.
    nav.NodePressed(Child(nav.Model().Root(), "one"));
    EXPECT_EQ(s.CurrentFolder, At("photos/two"));
    EXPECT_EQ(view.Calls("select"), QStringList{"select photos/two"});
    EXPECT_EQ(view.Calls("strip").size(), 1);

    // The next press is a press again.
    nav.NodePressed(Child(nav.Model().Root(), "one"));
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(view.Calls("strip").size(), 2);
}

// ---------------------------------------------------------------- making and deleting folders

TEST_F(FolderNavigatorTest, TheRootFolderIsNotDeleted)
{
    AtRoot();
    // The root of a slot is refused with one message, and the folder stays on disk.
    EXPECT_FALSE(nav.DeleteTreeFolder());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], QStringList{"ルートフォルダは削除できません。"});
    EXPECT_TRUE(QFileInfo(At("photos")).isDir());
}

TEST_F(FolderNavigatorTest, AFolderWithFilesIsNotDeleted)
{
    AtRoot();
    nav.NodePressed(Child(nav.Model().Root(), "two"));
    // A folder with files is refused with a message. The files and the current folder stay.
    EXPECT_FALSE(nav.DeleteTreeFolder());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].first(), "フォルダが空でないか");
    EXPECT_TRUE(QFile::exists(At("photos/two/z1.jpg")));
    EXPECT_EQ(s.CurrentFolder, At("photos/two"));
}

TEST_F(FolderNavigatorTest, AnEmptyFolderIsDeletedAndItsParentShown)
{
    // An empty subfolder is made and remembered, so selecting slot 1 opens it with an empty list.
    ASSERT_TRUE(QDir().mkpath(At("photos/one/empty")));
    s.FolderLastPath[1] = At("photos/one/empty");
    nav.SelectPhotoFolder(1);
    ASSERT_EQ(s.PhotoCount, 0);
    view.log.clear();

    // Deleting it succeeds silently. The parent becomes current and remembered, the tree drops the
    // node and the strip is redrawn refreshed.
    EXPECT_TRUE(nav.DeleteTreeFolder());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(At("photos/one/empty")));
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));
    EXPECT_EQ(s.FolderLastPath[1], At("photos/one"));
    EXPECT_EQ(Listed(), (QStringList{"x1.jpg", "x2.jpg"}));
    EXPECT_EQ(s.FolderPositions[1], s.CurrentPhoto);
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror photos/one"});
    FolderNode* one = Child(nav.Model().Root(), "one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->FindChild("empty"), nullptr);
    EXPECT_EQ(view.log.last(), "strip 1 refresh");
}

TEST_F(FolderNavigatorTest, FoldersAreNotDeletedOrMadeOutsideThePhotoFolders)
{
    // In slot 0 there is no tree, so delete and make both refuse without any dialog.
    nav.OpenPhotoByPath(At("outside/o1.jpg"));
    ASSERT_EQ(s.PhotoFolderNo, 0);
    dialogs.shown.clear();
    EXPECT_FALSE(nav.DeleteTreeFolder());
    EXPECT_TRUE(nav.MakeTreeFolder().isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(At("outside")).isDir());
    EXPECT_FALSE(QFileInfo::exists(At("outside/新しいフォルダ")));
}

TEST_F(FolderNavigatorTest, ANewFolderIsMadeOnceThenRefused)
{
    AtRoot();
    nav.NodePressed(Child(nav.Model().Root(), "one"));
    // MakeTreeFolder makes a fixed-name folder under the current one, returns its full path and
    // adds it to the tree.
    const QString made = nav.MakeTreeFolder();
    EXPECT_EQ(made, At("photos/one/新しいフォルダ"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The tree shows it below the current folder.
    FolderNode* one = Child(nav.Model().Root(), "one");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one->FindChild("新しいフォルダ"), nullptr);
    EXPECT_EQ(s.CurrentFolder, At("photos/one"));

    // The same name now exists, so a second call returns an empty path and shows one message.
    EXPECT_TRUE(nav.MakeTreeFolder().isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].first(), "フォルダ名「新しいフォルダ」が");
}

// ---------------------------------------------------------------- changes on disk

TEST_F(FolderNavigatorTest, AnAddedPhotoRebuildsTheListAndTheShownPhotoKeepsItsPlace)
{
    AtRoot();
    s.CurrentPhoto = 2;  // b.jpg
    // Nothing changed: the strip stays as it is.
    nav.CheckFolderChange();
    EXPECT_TRUE(view.Calls("strip").isEmpty());

    disk.write("photos/aa.jpg", jpeg);
    disk.write("photos/more.txt", "text");
    // The new .txt is ignored. In name order aa.jpg falls between a.jpg and b.jpg, so b.jpg moves
    // from 2 to 3. The current photo follows it by name, and the slot's position is updated.
    nav.CheckFolderChange();
    EXPECT_EQ(Listed(), (QStringList{"a.jpg", "aa.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 3);
    EXPECT_EQ(s.PhotoList[size_t(s.CurrentPhoto)].Name, "b.jpg");
    EXPECT_EQ(s.FolderPositions[1], 3);
    EXPECT_EQ(view.Calls("strip"), QStringList{"strip 1 refresh"});
}

TEST_F(FolderNavigatorTest, ARemovedPhotoRebuildsTheList)
{
    AtRoot();
    s.CurrentPhoto = 3;  // c.jpg
    ASSERT_TRUE(QFile::remove(At("photos/a.jpg")));
    // Removing a.jpg moves c.jpg from 3 to 2, and the current photo follows it.
    nav.CheckFolderChange();
    EXPECT_EQ(Listed(), (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(s.CurrentPhoto, 2);
}

TEST_F(FolderNavigatorTest, ARemovedCurrentFolderGoesBackToThePhotoFolder)
{
    AtRoot();
    nav.NodePressed(Child(nav.Model().Root(), "two"));
    ASSERT_EQ(s.CurrentFolder, At("photos/two"));
    ASSERT_TRUE(QDir(At("photos/two")).removeRecursively());
    view.log.clear();

    // The current folder has gone, so the slot's root is shown and remembered. The tree is rebuilt
    // without "two", and the strip is redrawn refreshed.
    nav.CheckFolderChange();
    EXPECT_EQ(s.CurrentFolder, At("photos"));
    EXPECT_EQ(s.FolderLastPath[1], At("photos"));
    EXPECT_EQ(Listed(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    // Only a position within the three-photo list and equal to the saved one is required here, not
    // a particular photo.
    EXPECT_GE(s.CurrentPhoto, 1);
    EXPECT_LE(s.CurrentPhoto, 3);
    EXPECT_EQ(s.FolderPositions[1], s.CurrentPhoto);
    EXPECT_EQ(view.Calls("mirror"), QStringList{"mirror photos"});
    EXPECT_EQ(nav.Model().Root()->FindChild("two"), nullptr);
    EXPECT_EQ(view.log.last(), "strip 1 refresh");
}

// ---------------------------------------------------------------- the buttons

TEST_F(FolderNavigatorTest, TheFolderButtonSetsAndShowsAPhotoFolder)
{
    AtRoot();
    s.PhotoFolderPath[3].clear();
    ASSERT_TRUE(QDir().mkpath(At("third")));
    disk.write("third/t.jpg", jpeg);
    // The chosen path ends in "/". It is stored without it, settings are saved once, the labels
    // are refreshed, and then the new slot is shown.
    dialogs.paths = {At("third") + "/"};
    nav.FolderBtnClick(3);

    EXPECT_EQ(s.PhotoFolderPath[3], At("third"));  // kept without the trailing "/"
    EXPECT_EQ(s.FolderLastPath[3], At("third"));
    EXPECT_EQ(view.Calls("save").size(), 1);
    EXPECT_EQ(view.Calls("labels").size(), 1);
    EXPECT_EQ(view.radio, 3);
    EXPECT_EQ(s.PhotoFolderNo, 3);
    EXPECT_EQ(s.CurrentFolder, At("third"));
    EXPECT_EQ(Listed(), QStringList{"t.jpg"});
}

// "loop -> ." and "up -> .." would send D round the same folders forever
// (and fill the cache with copies): the walk visits each folder once.
TEST_F(FolderNavigatorTest, NextFolderWalksPastLinksBackUpThePath)
{
    ASSERT_TRUE(QFile::link(".", At("photos/loop")));
    ASSERT_TRUE(QFile::link("..", At("photos/one/up")));
    AtRoot();
    QStringList visited;
    FolderNode* selected = nav.Model().Root();
    // At most 20 steps, stopping at the first return to the root. A walk caught in the links fails
    // on the visited list instead of hanging.
    for (int step = 0; step < 20; ++step) {
        nav.NextFolder(selected);
        selected = view.selected;
        if (s.CurrentFolder == At("photos")) break;
        visited << s.CurrentFolder.mid(At("photos").size() + 1);
    }
    EXPECT_EQ(visited, (QStringList{"one", "one/sub", "two"}));
    EXPECT_EQ(s.CurrentFolder, At("photos"));
}

TEST_F(FolderNavigatorTest, CancellingTheFolderButtonClearsOnlyWhenTheUserAgrees)
{
    AtRoot();
    // Cancelled, and "no" to clearing: nothing changes.
    dialogs.answers = {2};
    nav.FolderBtnClick(1);
    EXPECT_EQ(s.PhotoFolderPath[1], At("photos"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].first().contains("写真のあるフォルダ(1)"));
    EXPECT_TRUE(view.Calls("save").isEmpty());

    // Cancelled, and "yes": the shown folder is cleared and its tree emptied,
    // and its thumbnail cache goes, as the question says; the others stay.
    s.ThumbnailFolder = disk.file("Thumbnail");
    disk.write("Thumbnail/01/photos/a_jpg.bmp", "cached");
    disk.write("Thumbnail/02/other/b_jpg.bmp", "cached");
    dialogs.answers = {1};
    nav.FolderBtnClick(1);
    // Slot 1's cache folder is "01", so only its entries go, and slot 2's under "02" stay.
    EXPECT_TRUE(QDir(disk.file("Thumbnail/01")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(disk.file("Thumbnail/02/other/b_jpg.bmp")));
    EXPECT_EQ(dialogs.defaultNo.size(), 2);  // it deletes: いいえ is the default
    EXPECT_TRUE(s.PhotoFolderPath[1].isEmpty());
    EXPECT_EQ(view.Calls("save").size(), 1);
    EXPECT_EQ(nav.Model().Root(), nullptr);
    EXPECT_EQ(view.radio, 1);
    EXPECT_TRUE(QFileInfo(At("photos")).isDir());  // the folder on disk stays
}

TEST_F(FolderNavigatorTest, TheOpenButtonShowsAnotherFolder)
{
    AtRoot();
    dialogs.paths = {At("outside")};
    // The chosen folder becomes slot 0's other folder, with no tree root.
    nav.OpenBtnClick();
    EXPECT_EQ(view.radio, 0);
    EXPECT_EQ(s.PhotoFolderNo, 0);
    EXPECT_EQ(s.OtherFolderPath, At("outside"));
    EXPECT_EQ(s.CurrentFolder, At("outside"));
    EXPECT_EQ(Listed(), (QStringList{"o1.jpg", "o2.jpg", "o3.jpg"}));
    EXPECT_EQ(nav.Model().Root(), nullptr);

    // Cancelled: stays.
    view.log.clear();
    // No scripted path is left, so the dialog counts as cancelled and nothing at all is logged.
    nav.OpenBtnClick();
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_EQ(s.CurrentFolder, At("outside"));
}

// ---------------------------------------------------------------- while commands wait

TEST_F(FolderNavigatorTest, NothingHappensWhileCommandsAreDisabled)
{
    AtRoot();
    FolderNode* root = nav.Model().Root();
    FolderNode* one = Child(root, "one");
    s.CommandsEnabled = false;
    dialogs.paths = {At("outside"), At("second")};

    // With commands disabled, the radio click only re-checks the old radio, and every later call
    // is ignored without a log entry.
    nav.FolderRadioClick(2);
    EXPECT_EQ(view.log, QStringList{"radio 1"});  // the old radio is checked again
    nav.NextFolder(root);
    nav.PreviousFolder(one);
    nav.NodePressed(one);
    nav.NodeToggled(one, true);
    nav.FolderBtnClick(2);
    nav.OpenBtnClick();

    EXPECT_EQ(view.log, QStringList{"radio 1"});
    // Both scripted paths are still unused, so neither the folder button nor the open button asked
    // for a folder.
    EXPECT_EQ(dialogs.paths.size(), 2u);  // no folder dialog was opened
    EXPECT_EQ(s.PhotoFolderNo, 1);
    EXPECT_EQ(s.CurrentFolder, At("photos"));
    EXPECT_EQ(s.PhotoFolderPath[2], At("second"));
    // Commands are enabled again so that TearDown's check still holds.
    s.CommandsEnabled = true;
}

TEST_F(FolderNavigatorTest, ARadioClickDuringASlideshowKeepsTheOldRadio)
{
    AtRoot();
    s.SlideshowRunning = true;
    // While a slideshow runs, the click only re-checks radio 1, and the shown folder stays.
    nav.FolderRadioClick(2);
    EXPECT_EQ(view.log, QStringList{"radio 1"});
    EXPECT_EQ(s.CurrentFolder, At("photos"));
}

}  // namespace
