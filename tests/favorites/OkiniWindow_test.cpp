// The favourites window and the add dialog, driven as a user does: the
// grid per window size, paging, right-button selection, dragging onto the
// tree, opening, and adding the photo on display.
#include "app/ViewerState.h"
#include "app/forms/Main.h"
#include "decode/JpegCodec.h"
#include "favorites/FavoriteGrid.h"
#include "favorites/forms/FavoritesFlow.h"
#include "favorites/forms/Okini.h"
#include "favorites/forms/OkiniAdd.h"
#include "fileops/forms/Folder.h"
#include "fileops/forms/Rename.h"
#include "folders/forms/FolderPanel.h"
#include "platform/forms/DibView.h"
#include "support/OpenWait.h"
#include "support/PhotoFixtures.h"
#include "support/WindowProbe.h"

#include "FavoriteFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QWheelEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds a mouse event at a global point mapped into widget and sends it at once. A release holds
// no buttons. A release may be sent to the pressed cell with a point over another widget, which is
// how a drop onto the tree is made.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, const QPoint& global)
{
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QPoint centreOf(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// Returns the first item anywhere in the tree whose text matches exactly, or null.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

QPoint nodeCentre(QTreeWidget* tree, const QString& text)
{
    QTreeWidgetItem* item = node(tree, text);
    // A missing node fails the test, and a null point is returned so the caller can carry on.
    EXPECT_NE(item, nullptr) << text.toStdString();
    return item ? tree->viewport()->mapToGlobal(tree->visualItemRect(item).center()) : QPoint();
}

void Press(QTreeWidget* tree, const QString& text, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(tree->viewport(), QEvent::MouseButtonPress, button, nodeCentre(tree, text));
    Mouse(tree->viewport(), QEvent::MouseButtonRelease, button, nodeCentre(tree, text));
    // Processing events lets handlers queued by the click run before the caller checks anything.
    QApplication::processEvents();
}

void Key(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only a key press is sent, with no release.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window, &press);
}

// A program folder with favourites whose photos are gone (black, quick).
struct WindowFixture : FavoriteFixture {
    ViewerState state;
    FavoriteStore store;
    std::unique_ptr<TOkiniForm> window;
    // The program folder and thumbnail cache sit in the fixture's temporary folder, and the store
    // reads from it. The window itself is made later by open().
    explicit WindowFixture(int windowSizeMode = 1)
    {
        state.ProgramFolder = program.path();
        state.ThumbnailFolder = program.file("Thumbnail");
        state.WindowSizeMode = uint8_t(windowSizeMode);
        store.SetProgramFolder(program.path());
    }
    void favorites(const QString& folder, int count, const QStringList& folders)
    {
        QStringList keys, paths;
        for (int i = 1; i <= count; ++i) {
            // Keys are p001.jpg and onward, in folder or in the root when folder is empty. Their
            // photo paths under gone/ are never written.
            keys << (folder.isEmpty() ? QString() : folder + "\\") + QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar(u'0'));
            paths << program.file(QStringLiteral("gone/%1.jpg").arg(i));
        }
        files(folders, keys, paths);
    }
    TOkiniForm& open()
    {
        // The window is shown and events are processed so that its layout and first folder load
        // finish before any check.
        window = std::make_unique<TOkiniForm>(state, store);
        window->show();
        QApplication::processEvents();
        return *window;
    }
    int visibleCells() const
    {
        int n = 0;
        for (DibView* cell : window->Cells) n += cell->isVisible();
        return n;
    }
    // cell counts from 1, as the cells on screen do. Frames is indexed from 0.
    bool framed(int cell) const { return window->Frames[cell - 1]->isVisible(); }
};

}  // namespace

TEST(FavoriteGrid, SizeFollowsTheWindowSize)
{
    struct Case {
        // The cell count is always columns times rows minus one: 6 by 6 gives 35. Mode 4 takes the
        // largest grid when the view exceeds 640 by 480 in either direction, the middle grid at
        // exactly 640 by 480, and the smallest at 480 by 360.
        int mode, viewWidth, viewHeight, columns, rows, cells;
    } cases[] = {
        {1, 800, 600, 6, 6, 35}, {5, 800, 600, 6, 6, 35}, {2, 320, 240, 6, 8, 47}, {6, 800, 600, 6, 8, 47},
        {3, 320, 240, 8, 10, 79}, {9, 320, 240, 8, 10, 79},
        {4, 641, 480, 8, 10, 79}, {4, 640, 481, 8, 10, 79}, {4, 640, 480, 6, 8, 47}, {4, 480, 360, 6, 6, 35},
        {0, 481, 360, 6, 8, 47},
    };
    for (const Case& c : cases) {
        const FavoriteGrid::Size size = FavoriteGrid::SizeFor(c.mode, c.viewWidth, c.viewHeight);
        EXPECT_EQ(size.Columns, c.columns) << c.mode << " " << c.viewWidth;
        EXPECT_EQ(size.Rows, c.rows) << c.mode << " " << c.viewWidth;
        EXPECT_EQ(size.Cells(), c.cells);
    }
}

// The last start index leaves the last cell empty: 36 favourites in 35 cells
// page to 3 (entries 3..36), not 2.
TEST(FavoriteGrid, PagingStopsWithTheLastEntryInTheSecondToLastCell)
{
    using namespace FavoriteGrid;
    struct Case {
        const char* what;
        int top, loaded, next;
    } forward[] = {
        {"36 in 35", 1, 36, 3}, {"at the end", 3, 36, 3}, {"one", 1, 1, 1}, {"fewer than a page", 1, 20, 1},
        {"two pages on", 1, 200, 36}, {"near the end", 150, 200, 167},
    };
    // With 35 cells, the last start index is loaded minus 33, never below 1. For 200 entries that
    // is 167, for 36 it is 3, and for 20 it is 1. Starting from 1, two pages on is 36.
    for (const Case& c : forward) EXPECT_EQ(Forward(c.top, 35, c.loaded, 35), c.next) << c.what;
    EXPECT_EQ(Back(3, 35), 1);
    EXPECT_EQ(Back(1, 6), 1);
    // Back steps back by the given amount and stops at 1.
    EXPECT_EQ(Back(50, 6), 44);
    EXPECT_EQ(TopShowing(35, 35), 1);
    // TopShowing puts the entry in the last cell: entry 38 in 35 cells needs top 4.
    EXPECT_EQ(TopShowing(38, 35), 4);
}

TEST(FavoritesWindow, LaysOutTheGridForTheWindowSize)
{
    struct Case {
        // The window is 85 pixels per column plus 214 wide and 65 per row plus 10 high.
        int mode, cells, width, height;
    } cases[] = {{1, 35, 6 * 85 + 214, 6 * 65 + 10}, {2, 47, 6 * 85 + 214, 8 * 65 + 10}, {3, 79, 8 * 85 + 214, 10 * 65 + 10}};
    for (const Case& c : cases) {
        WindowFixture f(c.mode);
        f.favorites("a", 3, {"a"});
        TOkiniForm& w = f.open();
        EXPECT_EQ(f.visibleCells(), c.cells) << c.mode;
        EXPECT_EQ(w.size(), QSize(c.width, c.height)) << c.mode;
        // Cell 8 of a 6-column grid is the second of the second row.
        const int columns = w.GridColumns();
        // Cells start 4 pixels in and step 85 across and 65 down. Cells[columns] is the first cell
        // of the second row.
        EXPECT_EQ(w.Cells[columns]->pos(), QPoint(4, 4 + 65));
        // Frames sit 2 pixels up and left of their cells.
        EXPECT_EQ(w.Frames[columns + 1]->pos(), QPoint(2 + 85, 2 + 65));
        EXPECT_EQ(w.OkiniThumbPnl->width(), columns * 85 + 3);
    }
}

TEST(FavoritesWindow, RightButtonSelectsPagingClearsCtrlAToggles)
{
    WindowFixture f;
    f.favorites("a", 36, {"a"});
    f.state.CurrentFavoriteFolder = "a";
    TOkiniForm& w = f.open();
    ASSERT_EQ(w.Store().Entries.size(), 36u);
    DibView* cell2 = w.Cells[1];
    // Each right-button press toggles the cell's selection and its frame.
    Mouse(cell2, QEvent::MouseButtonPress, Qt::RightButton, centreOf(cell2));
    EXPECT_TRUE(f.framed(2));
    EXPECT_TRUE(w.Store().Entries[1].Selected);
    Mouse(cell2, QEvent::MouseButtonPress, Qt::RightButton, centreOf(cell2));
    EXPECT_FALSE(f.framed(2));

    Mouse(cell2, QEvent::MouseButtonPress, Qt::RightButton, centreOf(cell2));
    // 36 entries in 35 cells can only page to 3. Paging clears the selection, and a second S stays
    // at 3.
    Key(&w, Qt::Key_S);  // a page on: 3..36, selection gone
    EXPECT_EQ(w.FavoriteTop, 3);
    EXPECT_EQ(w.Store().SelectedCount(), 0);
    EXPECT_FALSE(f.framed(2));
    Key(&w, Qt::Key_S);
    EXPECT_EQ(w.FavoriteTop, 3);

    Key(&w, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects only the entries on the page, 3 to 36. That is 34 entries, leaving cell 35
    // empty and unframed.
    EXPECT_EQ(w.Store().SelectedCount(), 34);  // the page only: the last cell is empty
    EXPECT_TRUE(f.framed(34));
    EXPECT_FALSE(f.framed(35));
    Key(&w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.Store().SelectedCount(), 0);

    Key(&w, Qt::Key_F);  // a row back
    // A row back from 3 is clamped to 1. W moves forward again and is clamped to 3.
    EXPECT_EQ(w.FavoriteTop, 1);
    Key(&w, Qt::Key_W);
    EXPECT_EQ(w.FavoriteTop, 3);
    Key(&w, Qt::Key_Q);
    EXPECT_EQ(w.FavoriteTop, 1);
}

TEST(FavoritesWindow, OneFavoriteDoesNotPage)
{
    WindowFixture f;
    f.favorites("", 1, {});
    TOkiniForm& w = f.open();
    // With one favourite, the last start index is 1, so no forward key can move the page.
    for (int key : {Qt::Key_S, Qt::Key_G, Qt::Key_W}) Key(&w, key);
    EXPECT_EQ(w.FavoriteTop, 1);
}

// The right button on an empty cell or the menu's commands with nothing
// selected explain themselves; the keys stay silent.
TEST(FavoritesWindow, CommandsWithoutSelectionHintFromTheMenuOnly)
{
    WindowFixture f;
    f.favorites("", 2, {});
    TOkiniForm& w = f.open();
    // With nothing selected, Delete, F2 and F5 show nothing.
    for (int key : {Qt::Key_Delete, Qt::Key_F2, Qt::Key_F5}) Key(&w, key);
    EXPECT_TRUE(f.dialogs.shown.isEmpty());
    for (const char* item : {"DeleteMenu", "RenameMenu", "ThumbnailMenu"}) {
        // Each menu command is found by its object name, first as a child and otherwise among the
        // menu's actions.
        QAction* action = w.OkiniPop->findChild<QAction*>(item);
        if (!action)
            for (QAction* a : w.OkiniPop->actions())
                if (a->objectName() == QLatin1String(item)) action = a;
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    // Each of the three menu commands shows one hint.
    ASSERT_EQ(f.dialogs.shown.size(), 3);
    EXPECT_EQ(f.dialogs.shown[0].last(), "その後、このメニューでお気に入りから外すことができます。");
    EXPECT_EQ(f.dialogs.shown[2].size(), 5);
}

TEST(FavoritesWindow, DeleteKeyRemovesTheSelectedAfterAsking)
{
    WindowFixture f;
    f.favorites("", 4, {});
    TOkiniForm& w = f.open();
    // Right-clicking cells 1 to 3 selects their entries, and answer 1 accepts the question.
    for (int c : {1, 2, 3}) Mouse(w.Cells[c - 1], QEvent::MouseButtonPress, Qt::RightButton, centreOf(w.Cells[c - 1]));
    f.dialogs.answers = {1};
    Key(&w, Qt::Key_Delete);
    EXPECT_EQ(f.dialogs.shown.last(), QStringList{"選択した３枚の写真をお気に入りから外します。"});
    EXPECT_EQ(f.lines("Okini.dat"), QStringList{"p004.jpg"});
    EXPECT_EQ(w.Store().Entries.size(), 1u);
    // The grid keeps all 35 cells visible even with one entry left.
    EXPECT_EQ(f.visibleCells(), 35);
}

TEST(FavoritesWindow, DragOntoAFolderMovesDropOnItselfOpens)
{
    WindowFixture f;
    f.favorites("a", 2, {"a", "b"});
    f.state.CurrentFavoriteFolder = "a";
    TOkiniForm& w = f.open();
    DibView* cell = w.Cells[0];

    // Onto its own folder: refused.
    Mouse(cell, QEvent::MouseButtonPress, Qt::LeftButton, centreOf(cell));
    // The release lands on the tree node of the cell's own folder, so it counts as a drop there
    // and is refused.
    Mouse(cell, QEvent::MouseButtonRelease, Qt::LeftButton, nodeCentre(w.OFolderTree, "a"));
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>{{"移動元と移動先のフォルダが同じです。"}});

    Mouse(cell, QEvent::MouseButtonPress, Qt::LeftButton, centreOf(cell));
    Mouse(cell, QEvent::MouseButtonRelease, Qt::LeftButton, nodeCentre(w.OFolderTree, "b"));
    // Only the moved key changes, and p002 now fills the first cell.
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"b\\p001.jpg", "a\\p002.jpg"}));
    ASSERT_EQ(w.Store().Entries.size(), 1u);
    EXPECT_EQ(w.Store().Entries[0].Name, "p002.jpg");

    // Dropped on the cell it came from: the window closes to open the photo.
    Mouse(cell, QEvent::MouseButtonPress, Qt::LeftButton, centreOf(cell));
    // A release back on the same cell opens the photo: the window hides and records the photo path
    // of p002, which now shows in that cell.
    Mouse(cell, QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(cell));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.PhotoToOpen, f.program.file("gone/2.jpg"));
}

TEST(FavoritesWindow, TheLastAddedFavoriteIsSelectedAndShown)
{
    WindowFixture f;
    f.favorites("a", 40, {"a"});
    f.state.CurrentFavoriteFolder = "a";
    f.state.LastAddedFavorite = "a\\p038.jpg";
    TOkiniForm& w = f.open();
    // TopShowing for entry 38 in 35 cells gives top 4.
    EXPECT_EQ(w.FavoriteTop, 4);  // entry 38 in the last cell, 35
    EXPECT_TRUE(f.framed(35));
    EXPECT_EQ(w.Store().SelectedCount(), 1);
    // The last-added key is cleared once it has been shown, so it is not selected again.
    EXPECT_TRUE(f.state.LastAddedFavorite.isEmpty());
}

TEST(FavoritesWindow, HoverShowsTheNameLabelAndTheTag)
{
    WindowFixture f;
    f.files({}, {"x.jpg", QString(40, u'長') + ".jpg"}, {"/gone/x.jpg", "/gone/y.jpg"});
    TOkiniForm& w = f.open();
    const Dib before = w.Cells[0]->Picture();
    // The name label, 76 wide, is right-aligned to the right edge of cell 1 at 4 + 78, and the
    // extension tag is drawn into the cell.
    w.HoverOver(1);
    ASSERT_TRUE(w.ONameImg->isVisible());
    EXPECT_EQ(w.ONameImg->width(), 76);
    EXPECT_EQ(w.ONameImg->x(), 4 + 78 - 76);
    EXPECT_FALSE(w.Cells[0]->Picture() == before);  // the tag is drawn
    w.HoverOver(2);
    // A forty-character name widens the label, which grows leftward until it stops at x 0.
    EXPECT_GT(w.ONameImg->width(), 76);
    EXPECT_EQ(w.ONameImg->x(), 0);  // grown to the panel's left edge and stopped there
    // Moving the hover away restores cell 1's picture.
    EXPECT_TRUE(w.Cells[0]->Picture() == before);  // cell 1's band put back
    w.ClearHover();
    EXPECT_FALSE(w.ONameImg->isVisible());
}

TEST(FavoritesWindow, AddButtonWithoutAPhotoExplainsAndStaysOpen)
{
    WindowFixture f;
    TOkiniForm& w = f.open();
    // With no photo on display, the button explains this and the window stays open.
    w.OkiniAddBtn->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>({{"現在、写真が表示されていません。", "このボタンは、現在表示されている写真",
                                                    "を「お気に入り」に追加したいときに使います。"}}));
    f.state.DisplayedPhoto = "x.jpg";
    w.OkiniAddBtn->click();
    EXPECT_FALSE(w.isVisible());
    // With a photo on display, the button closes the window with AddResult.
    EXPECT_EQ(w.result(), TOkiniForm::AddResult);
}

TEST(AddFavoriteDialog, DecideAddsUnderTheChosenFolderAndRefusesDuplicatesAndBackslashes)
{
    WindowFixture f;
    f.files({"旅行"}, {"旅行\\a.jpg"}, {"/p/a.jpg"});
    f.state.DisplayedPhoto = "a.jpg";
    f.state.DisplayedFolder = "/p";
    f.state.CurrentFavoriteFolder = "旅行";
    auto dialog = std::make_unique<TOkiniAddForm>(f.state, f.store);
    dialog->show();
    QApplication::processEvents();
    // The name field starts as the displayed photo's name, and the dialog's folder starts as the
    // window's current folder.
    EXPECT_EQ(dialog->NameEdit->text(), "a.jpg");
    EXPECT_EQ(f.state.AddDialogFolder, "旅行");

    dialog->KetteiBtn->click();  // the same name in the same folder
    EXPECT_EQ(f.dialogs.shown.last(), (QStringList{"入力された写真名は、すでにお気に入りに存在します。",
                                                   "写真名を変更後、再度「決定」なさってください。"}));
    // A name with a backslash is refused with the message whose first line shows the character.
    // The dialog stays open and nothing is written.
    dialog->NameEdit->setText("x\\a.jpg");
    dialog->KetteiBtn->click();
    EXPECT_TRUE(f.dialogs.shown.last().front().contains("\\"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(f.lines("Okini.dat"), QStringList{"旅行\\a.jpg"});

    // Pressing the tree's root node makes the root the target folder.
    Press(dialog->OAFolderTree, "お気に入り");
    EXPECT_EQ(f.state.AddDialogFolder, "");
    dialog->ClearBtn->click();
    // A cleared name falls back to the photo's own name, and the photo path is the displayed
    // folder joined with that name.
    dialog->KetteiBtn->click();  // empty: the photo's own name, in the root
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"旅行\\a.jpg", "a.jpg"}));
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{"/p/a.jpg", "/p/a.jpg"}));
    // The new key is kept so the favourites window can open on it.
    EXPECT_EQ(f.state.LastAddedFavorite, "a.jpg");
}

// Esc and Ctrl+D close the dialog without adding, also while the name
// field, which takes Ctrl+D for itself, has the focus (as it has at first).
TEST(AddFavoriteDialog, EscAndCtrlDCloseWithoutAddingFromTheNameField)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool fromNameField;
    };
    const Case cases[] = {
        {"Ctrl+D in the name field", Qt::Key_D, Qt::ControlModifier, true},
        {"Esc in the name field", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+D elsewhere", Qt::Key_D, Qt::ControlModifier, false},
        {"Esc elsewhere", Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture f;
        // Empty favourites files are written so the dialog has files to read, and each case can
        // check that none was added.
        f.files({}, {}, {});
        f.state.DisplayedPhoto = "a.jpg";
        f.state.DisplayedFolder = "/p";
        TOkiniAddForm dialog(f.state, f.store);
        dialog.show();
        QApplication::processEvents();
        // A focused button stands for "elsewhere". Keys are sent straight to the target widget.
        if (!c.fromNameField) dialog.DummyBtn->setFocus();
        QWidget* target = c.fromNameField ? static_cast<QWidget*>(dialog.NameEdit) : dialog.DummyBtn;
        Key(target, c.key, c.modifiers);
        EXPECT_FALSE(dialog.isVisible());
        // Each way of closing rejects the dialog, keeps the name and writes no key.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.NameEdit->text(), "a.jpg");
        EXPECT_TRUE(f.lines("Okini.dat").isEmpty());
    }
}

// The whole road from the main window: add the photo on display to a
// folder, the window opens on it with the new favourite selected, drag it
// into another folder, and open it from there in the main window.
TEST(FavoritesFromTheMainWindow, AddMoveAndOpen)
{
    TempFolder program, disk, runtime;
    UseProgramFolder(program, runtime);
    ScriptedDialogs dialogs;
    // Two folders are written as raw bytes, with CR LF line ends.
    program.write("OkiniF.dat", "travel\r\nfamily\r\n");
    for (const char* name : {"one/a.jpg", "one/b.jpg"}) disk.write(name, JpegCodec::Encode(SyntheticPhoto(64, 48, 5), 90));
    TMainForm form(QStringList{"Kuvolia"});
    form.State.PhotoFolderPath[1] = form.State.FolderLastPath[1] = disk.file("one");
    form.State.StartupDone = true;
    form.show();
    form.Folders().Navigator().SelectPhotoFolder(1);
    // Photo 2 of folder one is b.jpg, the photo that will be added.
    form.OpenPhoto(2);
    WaitForOpen(form);
    QApplication::processEvents();
    ASSERT_EQ(form.State.DisplayedPhoto, "b.jpg");

    bool sawWindow = false;
    // Run opens the add dialog modally and does not return until the whole flow ends, so the steps
    // are queued in advance. This outer step waits for the add dialog and picks travel. It queues
    // the next step before clicking decide, because decide leads into the favourites window,
    // another modal loop.
    QTimer::singleShot(0, [&] {
        TOkiniAddForm* add = nullptr;
        // A failed ASSERT inside the lambda only leaves the lambda. sawWindow then shows
        // afterwards whether the window was ever reached.
        ASSERT_TRUE(WaitUntil([&] { return (add = qobject_cast<TOkiniAddForm*>(QApplication::activeModalWidget())); }));
        Press(add->OAFolderTree, "travel");
        QTimer::singleShot(0, [&] {
            TOkiniForm* w = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (w = qobject_cast<TOkiniForm*>(QApplication::activeModalWidget())); }));
            sawWindow = true;
            EXPECT_EQ(form.State.CurrentFavoriteFolder, "travel");
            ASSERT_EQ(w->Store().Entries.size(), 1u);
            // The new favourite opens selected and framed in its folder.
            EXPECT_TRUE(w->Store().Entries[0].Selected);
            EXPECT_TRUE(w->Frames[0]->isVisible());
            Mouse(w->Cells[0], QEvent::MouseButtonPress, Qt::LeftButton, centreOf(w->Cells[0]));
            // Dropping onto family moves the favourite, and travel becomes empty.
            Mouse(w->Cells[0], QEvent::MouseButtonRelease, Qt::LeftButton, nodeCentre(w->OFolderTree, "family"));
            EXPECT_TRUE(w->Store().Entries.empty());
            Press(w->OFolderTree, "family");
            ASSERT_EQ(w->Store().Entries.size(), 1u);
            // Another photo is opened meanwhile, so the later check proves that the window opened
            // the favourite's photo, not the one already on display.
            form.OpenPhoto(1);  // another photo on display meanwhile
            WaitForOpen(form);
            ASSERT_EQ(form.State.DisplayedPhoto, "a.jpg");
            Mouse(w->Cells[0], QEvent::MouseButtonPress, Qt::LeftButton, centreOf(w->Cells[0]));
            // Releasing on the same cell closes the window so the main window opens b.jpg.
            Mouse(w->Cells[0], QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(w->Cells[0]));
        });
        add->KetteiBtn->click();
    });
    form.Run(CommandId::OkiniAddMenu);
    WaitForOpen(form);
    EXPECT_TRUE(sawWindow);
    // The move changed only the folder part of the key, and the photo path is the file on disk.
    EXPECT_EQ(TextFile::ReadLines(program.file("Okini.dat")), QStringList{"family\\b.jpg"});
    EXPECT_EQ(TextFile::ReadLines(program.file("Okini2.dat")), QStringList{disk.file("one/b.jpg")});
    // The window closed and the main window opened the favourite's photo.
    EXPECT_EQ(form.State.DisplayedPhoto, "b.jpg");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.value(0).join(' ').toStdString();
}

namespace {

// Answers the folder dialogs that open next, one step each: "make",
// "delete", or a name to rename to; `seen` records each dialog's state.
struct FolderDialogScript {
    QStringList steps;
    QStringList seen;
    void start() { QTimer::singleShot(0, [this] { answer(); }); }
    // Polls every 10 ms until a folder dialog is the active modal widget. It records the dialog's
    // mode, its name, whether rename is enabled and whether delete is shown and enabled, then
    // takes the next step.
    void answer()
    {
        auto* dialog = qobject_cast<TFolderForm*>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(10, [this] { answer(); });
        seen << QStringLiteral("%1 %2 %3%4").arg(dialog->FolderDialogMode).arg(dialog->NameEdit->text())
                    .arg(dialog->HenkouBtn->isEnabled() ? "rename" : "-").arg(dialog->DelBtn->isEnabled() && !dialog->DelBtn->isHidden() ? " delete" : "");
        const QString step = steps.takeFirst();
        // The next poll is queued before the click, because the click may open another modal
        // dialog and block until that one is answered.
        if (!steps.isEmpty()) QTimer::singleShot(10, [this] { answer(); });
        if (step == "make") dialog->MakeBtn->click();
        else if (step == "delete") dialog->DelBtn->click();
        else {
            dialog->NameEdit->setText(step);
            dialog->HenkouBtn->click();
        }
    }
};

}  // namespace

// The folder dialog on the favourites tree: the root can only hold a new
// folder, which the second dialog names; a folder is renamed and deleted.
TEST(FavoritesWindow, FolderDialogMakesRenamesAndDeletesFavoritesFolders)
{
    WindowFixture f;
    f.files({"a"}, {"a\\x.jpg"}, {"/x.jpg"});
    TOkiniForm& w = f.open();
    FolderDialogScript script;

    script.steps = {"make", "夏"};
    script.start();
    Press(w.OFolderTree, "お気に入り", Qt::RightButton);
    // On the root, only making a folder is allowed. "make" opens a second dialog with the default
    // name and rename enabled, where 夏 is typed.
    EXPECT_EQ(script.seen, (QStringList{"1 お気に入り -", "1 新しいフォルダ rename"}));
    // The new top-level folder goes before the first line, as depth 0 requires.
    EXPECT_EQ(f.lines("OkiniF.dat"), (QStringList{"夏", "a"}));  // depth 0: before the first line
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "夏");
    EXPECT_TRUE(node(w.OFolderTree, "夏")->isSelected());

    script.seen.clear();
    script.steps = {"b"};
    script.start();
    Press(w.OFolderTree, "a", Qt::RightButton);
    // A folder offers both rename and delete. Renaming a to b also rewrites its key.
    EXPECT_EQ(script.seen, QStringList{"1 a rename delete"});
    EXPECT_EQ(f.lines("OkiniF.dat"), (QStringList{"夏", "b"}));
    EXPECT_EQ(f.lines("Okini.dat"), QStringList{"b\\x.jpg"});
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "b");

    // b holds a favourite: refused; 夏 is empty: deleted, b selected.
    script.steps = {"delete"};
    script.start();
    Press(w.OFolderTree, "b", Qt::RightButton);
    // b still holds a favourite, so deleting it shows one message.
    EXPECT_EQ(f.dialogs.shown.size(), 1);
    script.steps = {"delete"};
    script.start();
    Press(w.OFolderTree, "夏", Qt::RightButton);
    EXPECT_EQ(f.lines("OkiniF.dat"), QStringList{"b"});
    // After 夏 is deleted, b is the current folder and its one favourite is loaded.
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "b");
    EXPECT_EQ(w.Store().Entries.size(), 1u);
}

// A disk folder renamed in the main window's tree: favourites of photos in
// it follow the photos.
TEST(FavoritesFromTheMainWindow, RenamingADiskFolderRewritesThePhotoPaths)
{
    TempFolder program, disk, runtime;
    UseProgramFolder(program, runtime);
    ScriptedDialogs dialogs;
    disk.write("one/sub/a.jpg", JpegCodec::Encode(SyntheticPhoto(64, 48, 5), 90));
    disk.write("one/subway/b.jpg", JpegCodec::Encode(SyntheticPhoto(64, 48, 6), 90));
    // The keys are written as raw bytes, and the paths point into the sub and subway folders on
    // disk.
    program.write("Okini.dat", "a.jpg\r\nb.jpg\r\n");
    program.write("Okini2.dat", TextFile::LinesBytes({disk.file("one/sub/a.jpg"), disk.file("one/subway/b.jpg")}));
    TMainForm form(QStringList{"Kuvolia"});
    form.State.PhotoFolderPath[1] = form.State.FolderLastPath[1] = disk.file("one");
    form.State.StartupDone = true;
    form.show();
    form.Folders().Navigator().SelectPhotoFolder(1);
    QApplication::processEvents();

    FolderDialogScript script;
    script.steps = {"trip"};
    script.start();
    auto* tree = Control<QTreeWidget>(form, "FolderTree");
    // A right press on sub in the main tree opens the folder dialog in mode 0, where "trip" is
    // typed as the new name.
    Mouse(tree->viewport(), QEvent::MouseButtonPress, Qt::RightButton, nodeCentre(tree, "sub"));
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo(disk.file("one/trip/a.jpg")).isFile());
    EXPECT_EQ(script.seen, QStringList{"0 sub rename delete"});
    // Only the path under sub follows. subway shares the prefix but is a different folder.
    EXPECT_EQ(TextFile::ReadLines(program.file("Okini2.dat")),
              (QStringList{disk.file("one/trip/a.jpg"), disk.file("one/subway/b.jpg")}));
}

namespace {

void Wheel(QWidget* window, QWidget* over, int angle)
{
    // The event goes to the window, not to over, at the centre of over's geometry. A negative
    // angle turns the wheel toward the user.
    const QPointF at = over->geometry().center();
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &event);
}

// Answers the rename dialogs that open next with one name each; `seen`
// records each dialog's caption and old name.
struct RenameScript {
    QStringList names;
    QStringList seen;
    void start() { QTimer::singleShot(0, [this] { answer(); }); }
    void answer()
    {
        // Polls every 10 ms for a rename dialog. It records the title, the old name and the second
        // label when that label exists, then types the next name.
        auto* dialog = qobject_cast<TRenameForm*>(QApplication::activeModalWidget());
        if (!dialog) return QTimer::singleShot(10, [this] { answer(); });
        auto* newLabel = dialog->findChild<QLabel*>(QStringLiteral("RenameLbl2"));
        seen << dialog->windowTitle() + u' ' + dialog->OldNameLbl->text() + u' ' + (newLabel ? newLabel->text() : QString());
        dialog->NewNameEdit->setText(names.takeFirst());
        // The next poll is queued before decide is clicked, because the next rename dialog opens
        // from inside that click.
        if (!names.isEmpty()) QTimer::singleShot(10, [this] { answer(); });
        dialog->KetteiBtn->click();
    }
};

}  // namespace

// Holding "→" pages at once, again after 400 ms, then every 100 ms up to the
// last start index; letting go of "←" stops it.
TEST(FavoritesWindow, HoldingAnArrowPagesAfter400ThenEvery100Ms)
{
    WindowFixture f;  // 35 cells
    // 300 favourites in 35 cells give a last start index of 300 − 33 = 267.
    f.favorites("a", 300, {"a"});
    f.state.CurrentFavoriteFolder = "a";
    TOkiniForm& w = f.open();
    QElapsedTimer clock;
    QList<qint64> at;
    QList<int> tops;
    clock.start();
    Mouse(w.ThumbRightBtn, QEvent::MouseButtonPress, Qt::LeftButton, centreOf(w.ThumbRightBtn));
    // The loop polls about every 5 ms and records the time whenever the top changes. It stops at
    // 267 or after 2 seconds.
    while (clock.elapsed() < 2000 && (tops.isEmpty() || tops.last() != 267)) {
        if (tops.isEmpty() || tops.last() != w.FavoriteTop) {
            at << clock.elapsed();
            tops << w.FavoriteTop;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // A wait past further repeat intervals proves no step goes beyond 267.
    QThread::msleep(300);
    QApplication::processEvents();
    EXPECT_EQ(w.FavoriteTop, 267) << "no step past the last start index";
    Mouse(w.ThumbRightBtn, QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(w.ThumbRightBtn));
    // Each step adds a page of 35, and the last one is clamped to 267.
    ASSERT_EQ(tops, (QList<int>{36, 71, 106, 141, 176, 211, 246, 267}));
    EXPECT_LT(at[0], 100) << "the first page follows the press";
    EXPECT_GE(at[1] - at[0], 370) << "the first pause";
    EXPECT_LT(at[1] - at[0], 700);
    qint64 later = 0;
    for (int i = 2; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 90) << i;
        later += at[i] - at[i - 1];
    }
    EXPECT_LT(later / (at.size() - 2), 250) << "then about every 100 ms";

    // Back: two steps, let go, no more.
    Mouse(w.ThumbLeftBtn, QEvent::MouseButtonPress, Qt::LeftButton, centreOf(w.ThumbLeftBtn));
    // The press steps back a page at once, 267 − 35 = 232, then again after the pause.
    EXPECT_EQ(w.FavoriteTop, 232);
    EXPECT_TRUE(WaitUntil([&] { return w.FavoriteTop == 197; }));
    Mouse(w.ThumbLeftBtn, QEvent::MouseButtonRelease, Qt::LeftButton, centreOf(w.ThumbLeftBtn));
    // A wait after the release proves the repeat stopped at 197.
    QThread::msleep(400);
    QApplication::processEvents();
    EXPECT_EQ(w.FavoriteTop, 197);
}

TEST(FavoritesWindow, WheelMovesARowOverTheGridAndAFolderOverTheTree)
{
    WindowFixture f;  // 6 columns
    f.favorites("a", 50, {"a", "b"});
    f.state.CurrentFavoriteFolder = "a";
    TOkiniForm& w = f.open();
    // Over the grid, each wheel notch moves one row of 6.
    Wheel(&w, w.OkiniThumbPnl, -120);  // towards the user
    EXPECT_EQ(w.FavoriteTop, 7);
    Wheel(&w, w.OkiniThumbPnl, -120);
    EXPECT_EQ(w.FavoriteTop, 13);
    Wheel(&w, w.OkiniThumbPnl, 120);
    EXPECT_EQ(w.FavoriteTop, 7);

    // Over the folder panel, a notch moves to the next folder. b is empty, and the top goes back
    // to 1.
    Wheel(&w, w.FolderPnl, -120);
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "b");
    EXPECT_TRUE(w.Store().Entries.empty());
    EXPECT_EQ(w.FavoriteTop, 1);
    Wheel(&w, w.FolderPnl, 120);
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "a");
    EXPECT_EQ(w.Store().Entries.size(), 50u);

    // While commands are disabled, neither wheel area reacts.
    f.state.CommandsEnabled = false;  // preparing: the wheel does nothing
    Wheel(&w, w.OkiniThumbPnl, -120);
    Wheel(&w, w.FolderPnl, -120);
    EXPECT_EQ(w.FavoriteTop, 1);
    EXPECT_EQ(f.state.CurrentFavoriteFolder, "a");
}

// F2 renames the selected favourites one after the other; a name taken
// already is refused with its message and the others still go on.
TEST(FavoritesWindow, F2RenamesTheSelectedFavorites)
{
    WindowFixture f;
    f.favorites("a", 3, {"a"});
    f.state.CurrentFavoriteFolder = "a";
    TOkiniForm& w = f.open();
    // F2 with nothing selected shows no hint.
    Key(&w, Qt::Key_F2);  // nothing selected: no hint from the key
    EXPECT_TRUE(f.dialogs.shown.isEmpty());

    for (DibView* cell : {w.Cells[0], w.Cells[1]}) Mouse(cell, QEvent::MouseButtonPress, Qt::RightButton, centreOf(cell));
    RenameScript script;
    // p001 becomes x.jpg. p002 asks for p003.jpg, which exists, so that one is refused with its
    // message.
    script.names = {"x.jpg", "p003.jpg"};
    script.start();
    Key(&w, Qt::Key_F2);
    EXPECT_EQ(script.seen, (QStringList{"お気に入り写真の「お気に入り名」を変更 p001.jpg 新しいお気に入り名",
                                        "お気に入り写真の「お気に入り名」を変更 p002.jpg 新しいお気に入り名"}));
    EXPECT_EQ(f.dialogs.shown, QList<QStringList>({{"入力されたお気に入り名は、すでに存在", "していますので、変更できませんでした。"}}));
    EXPECT_EQ(f.lines("Okini.dat"), (QStringList{"a\\x.jpg", "a\\p002.jpg", "a\\p003.jpg"}));
    // Renaming changes keys only, never photo paths.
    EXPECT_EQ(f.lines("Okini2.dat"), (QStringList{f.program.file("gone/1.jpg"), f.program.file("gone/2.jpg"),
                                                  f.program.file("gone/3.jpg")}));
    QStringList shown;
    for (const FavoriteEntry& e : w.Store().Entries) shown << e.Name;
    // After renaming, the folder is loaded again, so the entries are in name order with none
    // selected.
    EXPECT_EQ(shown, (QStringList{"p002.jpg", "p003.jpg", "x.jpg"}));  // loaded again, nothing selected
    EXPECT_EQ(w.Store().SelectedCount(), 0);
}

// In the favourites modes the label shows the favourites folder path in the
// two label lines: its start, and its end after "…" when it is long.
TEST(FavoritesFolderDialog, LabelShowsTheFolderPathFittedToTheLabel)
{
    for (const int mode : {TFolderForm::FavoritesWindowFolder, TFolderForm::AddDialogFolder}) {
        const QString shortPath = QStringLiteral("旅行\\2024");
        // Both favourites modes are checked. A short path is shown whole, with the full path as
        // tooltip, and the name field gets its last part.
        TFolderForm dialog(shortPath, true, QPoint(), QRect(), {}, nullptr);
        dialog.UseFavoritesFolder(mode, shortPath);
        EXPECT_EQ(dialog.FolderLbl->text().trimmed(), shortPath);
        EXPECT_EQ(dialog.FolderLbl->toolTip(), shortPath);
        EXPECT_EQ(dialog.NameEdit->text(), "2024");

        const QString longPath = QStringLiteral("旅行\\") + QString(30, QChar(u'長')) + QStringLiteral("\\最後");
        TFolderForm fitted(longPath, true, QPoint(), QRect(), {}, nullptr);
        fitted.UseFavoritesFolder(mode, longPath);
        // A long path keeps its start and its end around "…" and fits the label's width. The
        // root's name is never part of the text.
        const QString text = fitted.FolderLbl->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("旅行\\長"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("長\\最後"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("お気に入り")));
        EXPECT_LE(fitted.FolderLbl->fontMetrics().horizontalAdvance(text), fitted.FolderLbl->width());
        EXPECT_EQ(fitted.FolderLbl->toolTip(), longPath);
    }
}

// A collapsed folder with sub-folders shows its expand arrow, in the window
// and in the add dialog: the dialogs' white text must not colour it on the
// tree's white ground, or the folder looks empty.
TEST(FavoritesTrees, CollapsedFolderShowsItsExpandArrow)
{
    WindowFixture f;
    // 旅行 holds one sub-folder and starts collapsed, so its branch area should show an arrow.
    f.files({"旅行", "旅行\\北海道"}, {}, {});
    f.state.DisplayedPhoto = "a.jpg";
    f.state.DisplayedFolder = "/p";
    TOkiniForm& window = f.open();
    TOkiniAddForm dialog(f.state, f.store);
    dialog.show();
    QApplication::processEvents();
    for (QTreeWidget* tree : {window.OFolderTree, dialog.OAFolderTree}) {
        SCOPED_TRACE(tree->objectName().toStdString());
        QTreeWidgetItem* folder = node(tree, "旅行");
        ASSERT_NE(folder, nullptr);
        ASSERT_FALSE(folder->isExpanded());
        ASSERT_EQ(folder->childCount(), 1);
        const QRect row = tree->visualItemRect(folder);
        const QImage image = tree->viewport()->grab().toImage();
        // The branch area: left of the node's own icon and text.
        int darkest = 255;
        // The area scanned is one indentation wide, left of the row. A grey level below 128 there
        // means something dark, the arrow, was drawn.
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = std::max(0, row.left() - tree->indentation()); x < row.left(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        EXPECT_LT(darkest, 128);
    }
}
