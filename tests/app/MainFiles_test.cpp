// Deleting, renaming and moving photos from the main window: the keys, the
// rename dialog and the drags onto the folder tree, judged by the files on disk.
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "display/forms/PhotoView.h"
#include "fileops/forms/AppSet.h"
#include "fileops/forms/Folder.h"
#include "fileops/forms/Rename.h"
#include "folders/forms/FolderPanel.h"
#include "platform/forms/DibView.h"
#include "support/CaptionProbe.h"
#include "support/Fixtures.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"
#include "thumbnails/Strip.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MainFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramFolder(program, runtime);
        qputenv("XDG_DATA_HOME", disk.file("data").toUtf8());  // a trash of the test's own
        form = std::make_unique<TMainForm>(QStringList{"Kuvolia"});
        for (const char* name : {"one/a.jpg", "one/b.jpg", "one/c.jpg"}) photo(name);
        QDir().mkpath(disk.file("one/sub"));
        form->State.PhotoFolderPath[1] = form->State.FolderLastPath[1] = disk.file("one");
        form->State.StartupDone = true;
        form->show();
        form->Folders().Navigator().SelectPhotoFolder(1);
        QApplication::processEvents();
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    void photo(const QString& relative)
    {
        const QString path = disk.file(relative);
        QDir().mkpath(QFileInfo(path).path());
        Dib d(64, 48);
        d.Fill(90, 120, 150);
        ASSERT_TRUE(JpegCodec::EncodeToFile(path, d, 90));
    }

    QStringList files() const
    {
        QStringList found;
        for (const char* top : {"one", "data/Trash/files"}) {
            QDirIterator it(disk.file(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) found << QDir(disk.path()).relativeFilePath(it.next());
        }
        found.sort();
        return found;
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 1; i <= form->State.PhotoCount; ++i) names << form->State.PhotoList[size_t(i)].Name;
        return names;
    }

    int cellOf(int entry) const
    {
        for (int cell = 1; cell <= Strip::CellCount; ++cell)
            if (Strip::CellEntry(form->State.CurrentPhoto, cell, form->State.StripDirection) == entry) return cell;
        return 0;
    }

    QPoint treeRowCentre(const QString& text) const
    {
        auto* tree = Control<QTreeWidget>(*form, "FolderTree");
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) return {};
        return tree->viewport()->mapToGlobal(tree->visualItemRect(found.first()).center());
    }

    // Press, move past the drag distance, and let go over a screen position.
    static void startDrag(QWidget* from)
    {
        const QPoint start(20, 20), moved(60, 40);
        QMouseEvent press(QEvent::MouseButtonPress, start, from->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, moved, from->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(from, &press);
        QApplication::sendEvent(from, &move);
    }
    static void letGo(QWidget* from, const QPoint& globalEnd)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, from->mapFromGlobal(globalEnd), globalEnd, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(from, &release);
    }
    static void dragTo(QWidget* from, const QPoint& globalEnd)
    {
        startDrag(from);
        letGo(from, globalEnd);
    }

    TempFolder program, runtime, disk;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

// A strip cell let go over the sub-folder's row: the photo moves there, the
// strip lists what is left, and the photo shows in the other folder.
TEST_F(MainFilesTest, DraggingAStripCellOntoATreeFolderMovesThePhoto)
{
    form->OpenPhoto(1);
    WaitForOpen(*form);
    ASSERT_EQ(form->State.DisplayedPhoto, "a.jpg");
    const int cell = cellOf(2);
    ASSERT_GT(cell, 0);
    const QPoint target = treeRowCentre("sub");
    ASSERT_FALSE(target.isNull());

    dragTo(Control<DibView>(*form, QString("ThumbImg%1").arg(cell)), target);

    EXPECT_EQ(files(), (QStringList{"one/a.jpg", "one/c.jpg", "one/sub/b.jpg"}));
    EXPECT_EQ(listed(), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(form->State.DisplayedPhoto, "a.jpg");  // another photo on view stays
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A drop beside the tree moves nothing.
    dragTo(Control<DibView>(*form, QString("ThumbImg%1").arg(cellOf(2))), form->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(files(), (QStringList{"one/a.jpg", "one/c.jpg", "one/sub/b.jpg"}));

    form->Folders().Navigator().SelectTreeFolder(form->Folders().SelectedTreeNode()->FindChild("sub"));
    EXPECT_EQ(listed(), QStringList{"b.jpg"});
}

// The photo on view dragged onto the folder: it moves and the next photo shows.
TEST_F(MainFilesTest, DraggingTheViewImageMovesTheDisplayedPhoto)
{
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    WaitForOpen(*form);
    dragTo(&form->View(), treeRowCentre("sub"));
    WaitForOpen(*form);

    EXPECT_EQ(files(), (QStringList{"one/b.jpg", "one/c.jpg", "one/sub/a.jpg"}));
    EXPECT_EQ(listed(), (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(form->State.DisplayedPhoto, "b.jpg");
}

// An edited photo dragged away asks first: yes keeps the edits in a Kvo
// file that moves with the photo.
TEST_F(MainFilesTest, DraggingAnEditedPhotoAsksToKeepItsEditsFirst)
{
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    WaitForOpen(*form);
    form->State.PhotoBrightness = 30;  // as the brightness dialog leaves it
    form->State.PhotoEdited = true;
    dialogs.answers = {1};
    dragTo(&form->View(), treeRowCentre("sub"));
    WaitForOpen(*form);

    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown[0].join("").contains(QStringLiteral("編集されています"))) << dialogs.shown[0].join("|").toStdString();
    EXPECT_EQ(files(), (QStringList{"one/b.jpg", "one/c.jpg", "one/sub/a.jpg", "one/sub/a_jpg.kvo"}));
}

// The window asked to close while an edited photo is being dragged, and the
// Kvo save fails (a full disk), so the window stays: the edits were asked
// about once, and letting go afterwards moves nothing and asks nothing.
TEST_F(MainFilesTest, ClosingDuringADragAsksOnceAndMovesNothing)
{
    for (const bool fromStrip : {false, true}) {
        SCOPED_TRACE(fromStrip ? "strip cell" : "view image");
        form->State.CurrentPhoto = 1;
        form->OpenPhoto(1);
        WaitForOpen(*form);
        form->State.PhotoBrightness = 30;
        form->State.PhotoEdited = true;
        dialogs.shown.clear();
        dialogs.answers = {1};  // yes: keep the edits
        QWidget* from = fromStrip ? static_cast<QWidget*>(Control<DibView>(*form, QString("ThumbImg%1").arg(cellOf(2))))
                                  : &form->View();
        const QPoint target = treeRowCentre("sub");
        startDrag(from);
        {
            FileSizeLimit full(0);
            EXPECT_FALSE(form->close());
        }
        letGo(from, target);

        // The question, then the message that the save failed.
        const auto asked = std::count_if(dialogs.shown.begin(), dialogs.shown.end(), [](const QStringList& lines) {
            return lines.join("").contains(QStringLiteral("編集されています"));
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(files(), (QStringList{"one/a.jpg", "one/b.jpg", "one/c.jpg"}));
        EXPECT_TRUE(form->State.PhotoEdited);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(MainFilesTest, DelPutsTheDisplayedPhotoInTheTrash)
{
    form->State.CurrentPhoto = 2;
    form->OpenPhoto(2);
    WaitForOpen(*form);
    dialogs.answers = {1};
    form->KeyDown(Qt::Key_Delete, Qt::NoModifier);
    WaitForOpen(*form);

    EXPECT_EQ(files(), (QStringList{"data/Trash/files/b.jpg", "one/a.jpg", "one/c.jpg"}));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(form->State.DisplayedPhoto, "c.jpg");
}

// The last photo of the folder deleted: the grey view keeps no trace of it
// in the information panel.
TEST_F(MainFilesTest, DeletingTheLastPhotoEmptiesTheInformationPanel)
{
    disk.write("one/c.jpg", JpegCodec::Encode(SyntheticPhoto(64, 48), 90, ExifBuilder::Camera().App1Payload()));
    form->Folders().Navigator().SelectPhotoFolder(1);
    form->State.CurrentPhoto = 1;
    form->OpenPhoto(1);
    WaitForOpen(*form);
    dialogs.answers = {1, 1, 1};
    form->KeyDown(Qt::Key_Delete, Qt::NoModifier);
    form->KeyDown(Qt::Key_Delete, Qt::NoModifier);
    WaitForOpen(*form);
    ASSERT_EQ(form->State.DisplayedPhoto, "c.jpg");
    ASSERT_EQ(Control<QLabel>(*form, "CameraLbl")->text(), "KV-2400 DIGITAL");
    form->KeyDown(Qt::Key_Delete, Qt::NoModifier);

    ASSERT_EQ(form->State.PhotoCount, 0);
    EXPECT_FALSE(form->State.PhotoDisplayed());
    for (const char* label : {"FileNameLbl", "ExtNameLbl", "SizeLbl", "FileSizeLbl", "HidukeLbl", "TimeLbl",
                              "CameraLbl", "MakerLbl", "SatsueiLbl", "StrobeLbl", "SatsueiLbl2"}) {
        EXPECT_EQ(Control<QLabel>(*form, label)->text(), "") << label;
        EXPECT_EQ(Control<QLabel>(*form, label)->toolTip(), "") << label;
    }
}

// F2: the dialog refuses "a/b" and stays open, then renames to "trip".
TEST_F(MainFilesTest, F2RenamesThroughTheDialog)
{
    form->OpenPhoto(1);
    WaitForOpen(*form);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TRenameForm*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen << dialog->OldNameLbl->text() << dialog->NewNameEdit->text();
        dialog->NewNameEdit->setText("a/b");
        dialog->KetteiBtn->click();
        seen << (dialog->isVisible() ? "still open" : "closed");
        dialog->NewNameEdit->setText("trip");
        dialog->KetteiBtn->click();
    });
    form->KeyDown(Qt::Key_F2, Qt::NoModifier);
    WaitForOpen(*form);

    EXPECT_EQ(seen, (QStringList{"a.jpg", "a.jpg", "still open"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], QStringList{"ファイル名に「\\/:*?\"<>|」の文字は使用できません。"});
    EXPECT_EQ(files(), (QStringList{"one/b.jpg", "one/c.jpg", "one/trip.jpg"}));
    // trip.jpg moved to the end of the list: the photo now first opens.
    EXPECT_EQ(listed(), (QStringList{"b.jpg", "c.jpg", "trip.jpg"}));
    EXPECT_EQ(form->State.DisplayedPhoto, "b.jpg");
}

// The folder dialog's label shows a long folder path in its two lines
// within the label's 220 pixels, the whole path in its hint.
TEST_F(MainFilesTest, FolderDialogFitsALongPathIntoItsLabel)
{
    const QString name = QString(24, QChar(u'長'));
    QDir().mkpath(disk.file("one/" + name));
    form->Folders().Navigator().SelectPhotoFolder(1);
    auto* tree = Control<QTreeWidget>(*form, "FolderTree");
    const QPoint at = tree->viewport()->mapFromGlobal(treeRowCentre(name));
    bool seen = false;
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<TFolderForm*>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(10, look);
        seen = true;
        EXPECT_EQ(dialog->FolderLbl->toolTip(), disk.file("one/" + name));
        EXPECT_TRUE(dialog->FolderLbl->text().endsWith(name.right(3))) << dialog->FolderLbl->text().toStdString();
        for (const std::string& cut : CaptionProbe::CutCaptions(dialog)) ADD_FAILURE() << cut;
        dialog->TojiruBtn->click();
    };
    QTimer::singleShot(0, look);
    QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &press);
    EXPECT_TRUE(seen);
}

// Right press on a folder: the folder dialog; its new-folder button makes
// "新しいフォルダ", which the second dialog renames; its delete button removes
// only an empty folder and never a folder reached through a link.
TEST_F(MainFilesTest, FolderDialogMakesRenamesAndDeletesFolders)
{
    QDir().mkpath(disk.file("outside/empty"));
    ASSERT_TRUE(QFile::link(disk.file("outside/empty"), disk.file("one/link")));
    form->Folders().Navigator().SelectPhotoFolder(1);
    auto* tree = Control<QTreeWidget>(*form, "FolderTree");
    auto rightPress = [&](const QString& text) {
        const QPoint at = tree->viewport()->mapFromGlobal(treeRowCentre(text));
        QMouseEvent press(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
    };
    // Each step answers the dialog that opens next.
    QStringList script;
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<TFolderForm*>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(10, answer);
        const QString step = script.takeFirst();
        if (!script.isEmpty()) QTimer::singleShot(10, answer);
        if (step == "make") dialog->MakeBtn->click();
        else if (step == "delete") dialog->DelBtn->click();
        else {
            dialog->NameEdit->setText(step);
            dialog->HenkouBtn->click();
        }
    };

    script = {"make", "trip"};
    QTimer::singleShot(0, answer);
    rightPress("sub");
    EXPECT_TRUE(QFileInfo(disk.file("one/sub/trip")).isDir());
    EXPECT_FALSE(QFileInfo::exists(disk.file("one/sub/新しいフォルダ")));

    script = {"delete"};
    QTimer::singleShot(0, answer);
    rightPress("link");
    EXPECT_TRUE(QFileInfo(disk.file("one/link")).isSymLink());
    EXPECT_TRUE(QFileInfo(disk.file("outside/empty")).isDir());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0][0], "フォルダが空でないか");

    script = {"delete"};
    QTimer::singleShot(0, answer);
    rightPress("trip");
    EXPECT_FALSE(QFileInfo::exists(disk.file("one/sub/trip")));
    EXPECT_EQ(form->State.CurrentFolder, disk.file("one/sub"));
    EXPECT_EQ(dialogs.shown.size(), 1);

    // An empty folder inside the linked one is not removed through the link.
    QDir().mkpath(disk.file("outside/empty/inner"));
    form->State.CurrentFolder = disk.file("one/link/inner");
    EXPECT_FALSE(form->Folders().Navigator().DeleteTreeFolder());
    EXPECT_TRUE(QFileInfo(disk.file("outside/empty/inner")).isDir());
}

// The application settings: a slot chosen and another cleared change only on
// "決定", and the menu items of both menus show the names.
TEST_F(MainFilesTest, ApplicationSettingsChangeTheSlotsOnlyOnOk)
{
    form->State.ExternalAppPath[2] = "/usr/share/applications/old-viewer.desktop";
    dialogs.paths = {"/home/u/.local/share/applications/gimp.desktop"};
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [&, ok] {
            auto* dialog = qobject_cast<TAppSetForm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            EXPECT_EQ(dialog->AppEdit[1]->text(), "（未設定）");
            EXPECT_EQ(dialog->AppEdit[2]->text(), "old-viewer");
            dialog->FolderBtn[1]->click();
            dialog->ClearBtn[2]->click();
            EXPECT_EQ(dialog->AppEdit[1]->text(), "gimp");
            EXPECT_EQ(dialog->AppEdit[2]->text(), "（未設定）");
            (ok ? dialog->KetteiBtn : dialog->CancelBtn)->click();
        });
        dialogs.paths = {"/home/u/.local/share/applications/gimp.desktop"};
        form->Run(CommandId::MAppSetMenu);
        if (!ok) {
            EXPECT_EQ(form->State.ExternalAppPath[1], "");
            EXPECT_EQ(form->State.ExternalAppPath[2], "/usr/share/applications/old-viewer.desktop");
        }
    }
    EXPECT_EQ(form->State.ExternalAppPath[1], "/home/u/.local/share/applications/gimp.desktop");
    EXPECT_EQ(form->State.ExternalAppPath[2], "");
    EXPECT_EQ(form->MenuItem("MApp1Menu")->text(), "gimp");
    EXPECT_EQ(form->MenuItem("App1Menu")->text(), "gimp");
    EXPECT_EQ(form->MenuItem("MApp2Menu")->text(), "（アプリケーション２）");
    Settings saved;
    SettingsFile::Load(program.file("Kuvolia-ini.dat"), saved);
    EXPECT_EQ(saved.ExternalAppPath[1], "/home/u/.local/share/applications/gimp.desktop");
}
