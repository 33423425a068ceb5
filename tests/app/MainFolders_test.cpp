// The folder panel of the main window: photo folders, the folder tree,
// opening a photo by its path, and the folder watcher on a real folder.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "folders/FolderTree.h"
#include "folders/FolderWatcher.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanel.h"
#include "platform/BusyHook.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/WindowProbe.h"
#include "thumbnails/forms/ThumbPanel.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class MainFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        // The watcher reports 150 ms after the last change instead of a second.
        FolderWatcher::SettleMilliseconds = 150;
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        FolderWatcher::SettleMilliseconds = FolderWatcher::DefaultSettleMilliseconds;
        // Counts list builds: each one points the watcher first.
        formHook = PhotoListHooks().WatchFolder;
        PhotoListHooks().WatchFolder = [this](const QString& folder) {
            ++listBuilds;
            formHook(folder);
        };
    }

    void TearDown() override { PhotoListHooks().WatchFolder = formHook; }

    // A small JPEG at a path below the disk folder.
    QString photo(const QString& relative)
    {
        const QString path = disk.file(relative);
        QDir().mkpath(QFileInfo(path).path());
        Dib d(64, 48);
        d.Fill(90, 120, 150);
        EXPECT_TRUE(JpegCodec::EncodeToFile(path, d, 90));
        return path;
    }

    void setPhotoFolder(int n, const QString& relative)
    {
        form->State.PhotoFolderPath[n] = form->State.FolderLastPath[n] = disk.file(relative);
        form->State.FolderPositions[n] = 1;
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 1; i <= form->State.PhotoCount; ++i) names << form->State.PhotoList[size_t(i)].Name;
        names.sort();
        return names;
    }

    QString selectedText() const
    {
        const QTreeWidgetItem* item = Control<QTreeWidget>(*form, "FolderTree")->currentItem();
        return item ? item->text(0) : QString();
    }

    QTreeWidgetItem* treeItem(const QString& text) const
    {
        const auto found = Control<QTreeWidget>(*form, "FolderTree")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // A left press on the tree at a point of the viewport.
    void pressTree(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, Control<QTreeWidget>(*form, "FolderTree")->viewport()->mapToGlobal(at), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(Control<QTreeWidget>(*form, "FolderTree")->viewport(), &press);
    }

    void showWindow()
    {
        form->State.StartupDone = true;  // no first activation in the middle of a test
        form->show();
        QApplication::processEvents();
    }

    static void copyByAnotherProcess(const QString& from, const QString& to)
    {
        ASSERT_EQ(QProcess::execute("cp", {from, to}), 0);
    }

    TempFolder program, runtime, disk;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    int listBuilds = 0;
    std::function<void(const QString&)> formHook;
};

}  // namespace

TEST_F(MainFoldersTest, SwitchingPhotoFoldersRestoresTheirFolderAndPosition)
{
    photo("one/a.jpg");
    photo("one/旅行/t1.jpg");
    photo("one/旅行/t2.jpg");
    photo("one/旅行/t3.jpg");
    photo("two/x.jpg");
    setPhotoFolder(1, "one");
    setPhotoFolder(2, "two");

    form->Folders().Navigator().SelectPhotoFolder(1);
    EXPECT_TRUE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->isChecked());
    EXPECT_EQ(selectedText(), "one");
    ASSERT_NE(treeItem("旅行"), nullptr);
    form->Folders().Navigator().SelectTreeFolder(form->Folders().SelectedTreeNode()->FindChild("旅行"));
    EXPECT_EQ(form->State.CurrentFolder, disk.file("one/旅行"));
    EXPECT_EQ(listed(), (QStringList{"t1.jpg", "t2.jpg", "t3.jpg"}));
    form->State.CurrentPhoto = form->State.FolderPositions[1] = 3;

    Control<QRadioButton>(*form, QString("FolderRadio%1").arg(2))->click();
    EXPECT_EQ(form->State.PhotoFolderNo, 2);
    EXPECT_EQ(form->State.CurrentFolder, disk.file("two"));
    EXPECT_FALSE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->isChecked());
    EXPECT_EQ(selectedText(), "two");

    // A click on folder 1's second label line chooses it again.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Control<QLabel>(*form, QString("FolderLbl%1B").arg(1)), &press);
    EXPECT_EQ(form->State.PhotoFolderNo, 1);
    EXPECT_TRUE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->isChecked() && !Control<QRadioButton>(*form, QString("FolderRadio%1").arg(2))->isChecked());
    EXPECT_EQ(form->State.CurrentFolder, disk.file("one/旅行"));
    EXPECT_EQ(form->State.CurrentPhoto, 3);
    EXPECT_EQ(selectedText(), "旅行");

    // A remembered position past the end of a shorter list comes back to its end.
    form->State.FolderPositions[2] = 9;
    form->Folders().Navigator().SelectPhotoFolder(2);
    EXPECT_EQ(form->State.CurrentPhoto, 1);
    EXPECT_EQ(form->State.FolderPositions[2], 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MainFoldersTest, AMissingPhotoFolderIsReportedAndCleared)
{
    photo("one/a.jpg");
    setPhotoFolder(1, "one");
    setPhotoFolder(3, "gone");
    form->ApplyWindowSize();  // labels for the folders as set
    EXPECT_NE(Control<QLabel>(*form, QString("FolderLbl%1").arg(3))->text(), QStringLiteral("（未設定）"));

    Control<QRadioButton>(*form, QString("FolderRadio%1").arg(3))->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{QStringLiteral("設定されているフォルダが見つかりませんでした。"),
                                             QStringLiteral("このフォルダの設定を解除しました。")}));
    EXPECT_TRUE(form->State.PhotoFolderPath[3].isEmpty());
    EXPECT_EQ(Control<QLabel>(*form, QString("FolderLbl%1").arg(3))->text(), QStringLiteral("（未設定）"));
    EXPECT_EQ(Control<QTreeWidget>(*form, "FolderTree")->topLevelItemCount(), 0);
    EXPECT_EQ(form->State.PhotoCount, 0);

    // Reported once: choosing it again finds nothing set.
    Control<QRadioButton>(*form, QString("FolderRadio%1").arg(3))->click();
    EXPECT_EQ(dialogs.shown.size(), 1);

    // A sub-folder last shown that has gone since: the photo folder itself, quietly.
    form->State.FolderLastPath[1] = disk.file("one/removed");
    form->State.FolderPositions[1] = 5;
    Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->click();
    EXPECT_EQ(form->State.CurrentFolder, disk.file("one"));
    EXPECT_EQ(form->State.CurrentPhoto, 1);
    EXPECT_EQ(selectedText(), "one");
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(MainFoldersTest, OpenPhotoByPathFindsItsPhotoFolder)
{
    photo("x/Photo/旅行/b.jpg");
    const QString a = photo("x/Photos2/a.jpg");
    const QString other = photo("elsewhere/c.jpg");
    setPhotoFolder(1, "x/Photo");

    // The photo folder is a leading part of the folder, across a name.
    form->OpenPhotoByPath(a);
    WaitForOpen(*form);
    EXPECT_EQ(form->State.PhotoFolderNo, 1);
    EXPECT_TRUE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->isChecked());
    EXPECT_EQ(form->State.CurrentFolder, disk.file("x/Photos2"));
    EXPECT_EQ(form->State.DisplayedPhoto, "a.jpg");
    EXPECT_EQ(form->State.FolderLastPath[1], disk.file("x/Photos2"));
    EXPECT_EQ(selectedText(), "Photo");

    // A photo in a sub-folder opens the tree down to it; the name's case does not matter.
    form->OpenPhotoByPath(disk.file("x/Photo/旅行/B.JPG"));
    WaitForOpen(*form);
    EXPECT_EQ(form->State.DisplayedPhoto, "b.jpg");
    EXPECT_EQ(selectedText(), "旅行");
    EXPECT_EQ(form->State.FolderPositions[1], 1);

    // Outside every photo folder: another folder, no tree.
    form->OpenPhotoByPath(other);
    WaitForOpen(*form);
    EXPECT_EQ(form->State.PhotoFolderNo, 0);
    EXPECT_EQ(form->State.OtherFolderPath, disk.file("elsewhere"));
    EXPECT_FALSE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(1))->isChecked());
    EXPECT_EQ(Control<QTreeWidget>(*form, "FolderTree")->topLevelItemCount(), 0);
    EXPECT_EQ(form->State.DisplayedPhoto, "c.jpg");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    form->OpenPhotoByPath(disk.file("elsewhere/zz.jpg"));

    WaitForOpen(*form);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{QStringLiteral("画像ファイル"), QStringLiteral("「zz.jpg」"),
                                             QStringLiteral("が見つかりませんでした。")}));
    EXPECT_EQ(form->State.CurrentFolder, disk.file("elsewhere"));
    EXPECT_EQ(form->State.PhotoCount, 1);
}

TEST_F(MainFoldersTest, SettingClearingAndAnotherFolderThroughTheButtons)
{
    photo("two/x.jpg");
    photo("other/o1.jpg");
    photo("other/o2.jpg");
    dialogs.paths = {disk.file("two") + "/"};
    Control<QPushButton>(*form, QString("FolderBtn%1").arg(2))->click();
    EXPECT_EQ(form->State.PhotoFolderPath[2], disk.file("two"));
    EXPECT_EQ(form->State.PhotoFolderNo, 2);
    EXPECT_TRUE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(2))->isChecked());
    EXPECT_EQ(Control<QLabel>(*form, QString("FolderLbl%1").arg(2))->toolTip(), disk.file("two"));
    Settings saved;
    ASSERT_TRUE(SettingsFile::Load(program.file("Kuvolia-ini.dat"), saved));
    EXPECT_EQ(saved.PhotoFolderPath[2], disk.file("two"));

    // Cancelled while set: the question, then the folder is cleared.
    dialogs.answers = {1};
    Control<QPushButton>(*form, QString("FolderBtn%1").arg(2))->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], (QStringList{QStringLiteral("「写真のあるフォルダ(2)」の設定を解除しますか？"),
                                             QStringLiteral("（サムネイル画像のキャッシュもクリアされます）")}));
    EXPECT_TRUE(form->State.PhotoFolderPath[2].isEmpty());
    EXPECT_EQ(Control<QLabel>(*form, QString("FolderLbl%1").arg(2))->text(), QStringLiteral("（未設定）"));
    EXPECT_EQ(form->State.PhotoCount, 0);

    // The list rebuild shows the hourglass through the window's hook.
    const auto windowHook = BusyCursorHook();
    ASSERT_TRUE(windowHook);
    QList<int> cursors;
    BusyCursorHook() = [&](bool busy) {
        windowHook(busy);
        const QCursor* shown = QApplication::overrideCursor();
        cursors << (shown ? int(shown->shape()) : -1);
    };
    dialogs.paths = {disk.file("other")};
    Control<QPushButton>(*form, "OpenBtn")->click();
    BusyCursorHook() = windowHook;
    ASSERT_GE(cursors.size(), 2);
    EXPECT_EQ(cursors.first(), int(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->State.PhotoFolderNo, 0);
    EXPECT_EQ(form->State.OtherFolderPath, disk.file("other"));
    EXPECT_EQ(listed(), (QStringList{"o1.jpg", "o2.jpg"}));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Control<QRadioButton>(*form, QString("FolderRadio%1").arg(n))->isChecked());
    EXPECT_EQ(Control<QTreeWidget>(*form, "FolderTree")->topLevelItemCount(), 0);
}

TEST_F(MainFoldersTest, TreeClicksExpandAndSelectOnce)
{
    photo("p/top.jpg");
    photo("p/sub/s.jpg");
    photo("p/sub/deep/d.jpg");
    photo("p/zz/z.jpg");
    setPhotoFolder(1, "p");
    showWindow();
    form->Folders().Navigator().SelectPhotoFolder(1);
    QTreeWidgetItem* sub = treeItem("sub");
    ASSERT_NE(sub, nullptr);
    ASSERT_FALSE(sub->isExpanded());
    ASSERT_EQ(sub->childCount(), 1);

    // The expand button lists the folder's photos with a single build, and
    // the node keeps what it showed (it is not filled a second time).
    sub->child(0)->setData(0, Qt::UserRole + 1, "seen before");
    listBuilds = 0;
    const QRect row = Control<QTreeWidget>(*form, "FolderTree")->visualItemRect(sub);
    pressTree({row.left() - Control<QTreeWidget>(*form, "FolderTree")->indentation() / 2, row.center().y()});
    EXPECT_TRUE(sub->isExpanded());
    EXPECT_EQ(selectedText(), "sub");
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p/sub"));
    EXPECT_EQ(listed(), QStringList{"s.jpg"});
    EXPECT_EQ(listBuilds, 1);
    EXPECT_EQ(sub->child(0)->data(0, Qt::UserRole + 1).toString(), "seen before");
    EXPECT_FALSE(form->Folders().Navigator().TreeExpandGuard);

    // A press on a name selects that folder.
    const QRect zz = Control<QTreeWidget>(*form, "FolderTree")->visualItemRect(treeItem("zz"));
    pressTree(zz.center());
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p/zz"));
    EXPECT_EQ(listed(), QStringList{"z.jpg"});
    EXPECT_EQ(form->State.FolderLastPath[1], disk.file("p/zz"));

    // Next and previous folder walk the tree.
    form->Run(CommandId::PreviousFolder);
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p/sub"));
    form->Run(CommandId::NextFolder);
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p/sub/deep"));
    form->Run(CommandId::NextFolder);
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p/zz"));
    EXPECT_FALSE(treeItem("sub")->isExpanded());
    form->Run(CommandId::NextFolder);
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p"));
    EXPECT_EQ(listed(), QStringList{"top.jpg"});
}

TEST_F(MainFoldersTest, FolderMenuResultsMakeAndDeleteFolders)
{
    photo("p/full/f.jpg");
    setPhotoFolder(1, "p");
    form->Folders().Navigator().SelectPhotoFolder(1);

    EXPECT_FALSE(form->Folders().Navigator().DeleteTreeFolder());
    EXPECT_EQ(dialogs.shown.value(0), QStringList{QStringLiteral("ルートフォルダは削除できません。")});

    const QString made = form->Folders().Navigator().MakeTreeFolder();
    EXPECT_EQ(made, disk.file("p/新しいフォルダ"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    ASSERT_NE(treeItem("新しいフォルダ"), nullptr);
    EXPECT_TRUE(form->State.IgnoreNextFolderChange);  // p is the watched folder
    EXPECT_EQ(form->Folders().Navigator().MakeTreeFolder(), "");
    EXPECT_EQ(dialogs.shown.value(1).value(0), QStringLiteral("フォルダ名「新しいフォルダ」が"));

    form->State.IgnoreNextFolderChange = false;
    form->Folders().Navigator().SelectTreeFolder(form->Folders().Navigator().Model().Root()->FindChild("新しいフォルダ"));
    EXPECT_TRUE(form->Folders().Navigator().DeleteTreeFolder());
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(form->State.CurrentFolder, disk.file("p"));
    EXPECT_EQ(treeItem("新しいフォルダ"), nullptr);

    form->Folders().Navigator().SelectTreeFolder(form->Folders().Navigator().Model().Root()->FindChild("full"));
    EXPECT_FALSE(form->Folders().Navigator().DeleteTreeFolder());
    EXPECT_EQ(dialogs.shown.last(), (QStringList{QStringLiteral("フォルダが空でないか"),
                                                 QStringLiteral("もしくはハード的なエラーのため"),
                                                 QStringLiteral("フォルダを削除できませんでした。")}));
    EXPECT_TRUE(QFileInfo::exists(disk.file("p/full/f.jpg")));
}

TEST_F(MainFoldersTest, TheWatcherFollowsOtherProgramsButNotItsOwnChangesOrSubFolders)
{
    // The form's watcher settles in 150 ms (see SetUp): the waits are scaled
    // with it, and the quiet ones stay longer than a settle.
    const QString a = photo("w/a.jpg");
    QDir().mkpath(disk.file("w/sub"));
    setPhotoFolder(1, "w");
    form->Folders().Navigator().SelectPhotoFolder(1);
    ASSERT_EQ(listed(), QStringList{"a.jpg"});

    // Another program copies a photo in: listed about a second later.
    copyByAnotherProcess(a, disk.file("w/b.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return form->State.PhotoCount == 2; }, 2000));
    EXPECT_EQ(listed(), (QStringList{"a.jpg", "b.jpg"}));

    // A change the program announces as its own is not acted on.
    form->State.IgnoreNextFolderChange = true;
    copyByAnotherProcess(a, disk.file("w/c.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return !form->State.IgnoreNextFolderChange; }, 2000));
    EXPECT_FALSE(WaitUntil([&] { return form->State.PhotoCount != 2; }, 450));

    // A change inside a sub-folder is not seen, though the list lacks c.jpg.
    copyByAnotherProcess(a, disk.file("w/sub/d.jpg"));
    EXPECT_FALSE(WaitUntil([&] { return form->State.PhotoCount != 2; }, 600));

    // The next change in the folder itself brings the list up to date.
    copyByAnotherProcess(a, disk.file("w/e.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return form->State.PhotoCount == 4; }, 2000));
    EXPECT_EQ(listed(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "e.jpg"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
