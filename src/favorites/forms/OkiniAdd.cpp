/*
 * Builds the add-to-favourites dialog: a folder tree, a name field and buttons, with the height
 * taken from the favourites grid rows. Pressing 決定 adds the displayed photo under the chosen
 * folder. The selected folder path lives in state_.AddDialogFolder, which the constructor,
 * Rebuild, SelectNode, the folder dialogs and accept all read or write. state_.CommandsEnabled
 * gates mouse, key, wheel and accept handling. Tree presses are handled one event-loop turn later,
 * so an expand or collapse caused by the same click can cancel them through ignoreNextPress_.
 */
#include "favorites/forms/OkiniAdd.h"

#include "app/ViewerState.h"
#include "favorites/FavoriteGrid.h"
#include "favorites/FavoritePaths.h"
#include "favorites/FavoriteStore.h"
#include "favorites/forms/FavoriteTree.h"
#include "fileops/forms/Folder.h"
#include "platform/DialogService.h"
#include "platform/forms/DialogLook.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/InputMethod.h"
#include "platform/forms/WindowPlacement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
constexpr int Width = 250;
}

TOkiniAddForm::TOkiniAddForm(ViewerState& state, FavoriteStore& store, QWidget* parent)
    : QDialog(parent), state_(state), store_(store)
{
    using namespace DialogLook;
    setObjectName(QStringLiteral("OkiniAddForm"));
    const int rows = FavoriteGrid::SizeFor(state.WindowSizeMode, state.LogicalViewSize().width(), state.LogicalViewSize().height()).Rows;
    // The dialog grows with the grid's row count: each row adds CellStepY pixels, plus 10 for the
    // margins.
    const int height = rows * FavoriteGrid::CellStepY + 10;
    Apply(this, QStringLiteral("お気に入りへの追加"), Width, height);

    folderPnl_ = new QWidget(this);
    folderPnl_->setObjectName(QStringLiteral("FolderPnl"));
    // The panel ends 55 pixels above the bottom, which leaves room for the 決定/フォルダ作成 row and the
    // name row below it.
    folderPnl_->setGeometry(4, 4, Width - 8, height - 55);
    auto* strip = new QWidget(folderPnl_);
    strip->setObjectName(QStringLiteral("SubFolderUePnl"));
    strip->setAutoFillBackground(true);
    strip->setPalette(QPalette(Qt::white));
    strip->setGeometry(0, 0, Width - 8, 6);
    OAFolderTree = new QTreeWidget(folderPnl_);
    OAFolderTree->setObjectName(QStringLiteral("OAFolderTree"));
    // The tree starts below the 6-pixel white strip and is 12 pixels shorter than the panel.
    OAFolderTree->setGeometry(0, 6, Width - 8, height - 55 - 12);
    FavoriteTree::Style(OAFolderTree);
    OAFolderTree->viewport()->installEventFilter(this);

    // The button stands right of the label below it, so the two never overlap.
    MakeBtn = Button(this, "MakeBtn", QStringLiteral("フォルダ作成"), {Width - 94, height - 51, 90, 20});
    Label(this, "NameLbl", QStringLiteral("お気に入り写真名"), {4, height - 37, 140, 12});
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setFont(UiFont(12));
    NameEdit->setMaxLength(64);
    NameEdit->setGeometry(4, height - 25, 130, 20);
    // The field would take Ctrl+D as "delete a character"; the dialog sees it first.
    NameEdit->installEventFilter(this);
    ClearBtn = Button(this, "ClearBtn", QStringLiteral("クリア"), {138, height - 25, 46, 20});
    KetteiBtn = Button(this, "KetteiBtn", QStringLiteral("決定"), {188, height - 26, 58, 22});
    KetteiBtn->setDefault(true);
    DummyBtn = new QPushButton(this);
    DummyBtn->setObjectName(QStringLiteral("DummyBtn"));
    // The off-screen button is never the default; it only takes focus away from MakeBtn after a
    // folder is made.
    DummyBtn->setGeometry(-50, -50, 10, 10);
    DummyBtn->setAutoDefault(false);

    connect(MakeBtn, &QPushButton::clicked, this, [this] {
        MakeFolder();
        DummyBtn->setFocus();
    });
    connect(ClearBtn, &QPushButton::clicked, this, [this] {
        NameEdit->clear();
        NameEdit->setFocus();
    });
    connect(KetteiBtn, &QPushButton::clicked, this, &TOkiniAddForm::accept);
    // An expand or collapse selects the node with fromExpand set, which makes the pending deferred
    // press from the same click do nothing.
    connect(OAFolderTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { SelectNode(item, true); });
    connect(OAFolderTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { SelectNode(item, true); });

    // The name starts as the displayed photo's name, and the tree starts at the folder currently
    // open in the favourites window.
    NameEdit->setText(state.DisplayedPhoto);
    store_.Load();
    state_.AddDialogFolder = state_.CurrentFavoriteFolder;
}

void TOkiniAddForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on every show, but the tree is built only on the first show.
    CentreOnAnchor(this);
    if (built_) return;
    built_ = true;
    const bool gate = state_.CommandsEnabled;
    // Commands are disabled while building, so tree presses, keys and wheel input are ignored;
    // afterwards the previous value is restored, not forced to true.
    state_.CommandsEnabled = false;
    Rebuild(state_.AddDialogFolder);
    state_.CommandsEnabled = gate;
    NameEdit->setFocus();
    // The whole name is selected so that typing replaces it.
    NameEdit->selectAll();
}

void TOkiniAddForm::Rebuild(const QString& select)
{
    state_.AddDialogFolder = select;
    // Blocking signals keeps the expand and collapse signals raised while building from calling
    // SelectNode.
    const QSignalBlocker quiet(OAFolderTree);
    FavoriteTree::Build(OAFolderTree, store_.FavoriteFolders, select);
    // The stored folder becomes whichever node the tree actually made current, which can differ
    // from select.
    state_.AddDialogFolder = FavoriteTree::PathOf(OAFolderTree->currentItem());
}

void TOkiniAddForm::SelectNode(QTreeWidgetItem* item, bool fromExpand)
{
    if (!item) return;
    // The flag is only ever set here and cleared by the next deferred press.
    if (fromExpand) ignoreNextPress_ = true;
    FavoriteTree::Select(OAFolderTree, item, state_.AddDialogFolder, fromExpand);
}

bool TOkiniAddForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == OAFolderTree->viewport() && event->type() == QEvent::MouseButtonPress) {
        TreePress(static_cast<QMouseEvent*>(event));
        return false;  // the tree still opens and closes its nodes
    }
    if (watched == NameEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+D cancels the dialog even while the field has focus; returning true keeps the field
        // from handling the key.
        if (key->key() == Qt::Key_D && (key->modifiers() & Qt::ControlModifier)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOkiniAddForm::TreePress(QMouseEvent* event)
{
    // The press is ignored while commands are disabled, and also over empty space.
    if (!state_.CommandsEnabled) return;
    QTreeWidgetItem* item = OAFolderTree->itemAt(event->position().toPoint());
    if (!item) return;
    // Focus leaves the name field, so Enter afterwards presses 決定.
    KetteiBtn->setFocus();
    // The work is deferred so the tree first handles the press; if that press expanded or
    // collapsed a node, ignoreNextPress_ is already set when this lambda runs.
    QTimer::singleShot(0, this, [this, item, right = event->button() == Qt::RightButton,
                                 global = event->globalPosition().toPoint()] {
        if (ignoreNextPress_) {
            ignoreNextPress_ = false;
            return;
        }
        SelectNode(item, false);
        if (!right) return;
        // A right press opens the folder dialog 6 pixels below the pointer, and its result
        // rebuilds the tree with the returned folder selected.
        FavoriteTree::RunFolderDialog(store_, TFolderForm::AddDialogFolder, state_.AddDialogFolder,
                                      global + QPoint(0, 6), this, 0, [this](const QString& select) { Rebuild(select); });
    });
}

void TOkiniAddForm::MakeFolder()
{
    const QString made = FavoriteTree::AskAndMakeFolder(store_, state_.AddDialogFolder, this);
    // An empty result means no folder was made, so the tree is left as it is.
    if (!made.isEmpty()) Rebuild(made);
}

void TOkiniAddForm::accept()
{
    if (!state_.CommandsEnabled) return;
    // An empty field falls back to the displayed photo's name.
    const QString name = NameEdit->text().isEmpty() ? state_.DisplayedPhoto : NameEdit->text();
    const QStringList refusal = RejectedFavoriteNameLines(name);
    const QString key = FavoritePath::Join(state_.AddDialogFolder, name);
    // A name is refused if it has refusal lines or if the same folder already has that key; the
    // dialog stays open with focus back in the field.
    if (!refusal.isEmpty() || store_.FavoriteKeys.contains(key)) {
        ShowMessageLines(!refusal.isEmpty() ? refusal
                                            : QStringList{QStringLiteral("入力された写真名は、すでにお気に入りに存在します。"),
                                                          QStringLiteral("写真名を変更後、再度「決定」なさってください。")});
        NameEdit->setFocus();
        return;
    }
    const QString folder = state_.DisplayedFolder;
    // This avoids a doubled slash: "/photos/" and "/photos" both give "/photos/a.jpg" for "a.jpg".
    const QString photoPath = folder.endsWith(u'/') ? folder + state_.DisplayedPhoto : folder + u'/' + state_.DisplayedPhoto;
    // The dialog closes and records LastAddedFavorite only when the store accepted the addition.
    if (!store_.Add(key, photoPath)) return;  // the store said why
    state_.LastAddedFavorite = key;
    QDialog::accept();
}

void TOkiniAddForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // While commands are disabled, every key is dropped along with any input still queued.
    if (!state_.CommandsEnabled) {
        DiscardPendingInput();
        return;
    }
    if (key == Qt::Key_Escape || (key == Qt::Key_D && ctrl)) return reject();
    // In the name field, keys go to the default handling, so Enter presses the default button 決定.
    if (NameEdit->hasFocus()) return QDialog::keyPressEvent(event);  // Enter: "決定"
    QTreeWidgetItem* current = OAFolderTree->currentItem();
    // E or Up moves to the previous folder, D without Ctrl or Down to the next, and Enter returns
    // to the name field.
    if (key == Qt::Key_E || key == Qt::Key_Up) SelectNode(FavoriteTree::PreviousFolder(current), false);
    else if ((key == Qt::Key_D && !ctrl) || key == Qt::Key_Down) SelectNode(FavoriteTree::NextFolder(current), false);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) NameEdit->setFocus();
    else return QDialog::keyPressEvent(event);
    DiscardPendingInput();
}

void TOkiniAddForm::wheelEvent(QWheelEvent* event)
{
    // The wheel only counts over the folder panel; turning it down (negative y) moves to the next
    // folder.
    if (!folderPnl_->geometry().contains(event->position().toPoint()) || !state_.CommandsEnabled) return;
    QTreeWidgetItem* current = OAFolderTree->currentItem();
    SelectNode(event->angleDelta().y() < 0 ? FavoriteTree::NextFolder(current) : FavoriteTree::PreviousFolder(current), false);
    DiscardPendingInput();
}

void TOkiniAddForm::done(int result)
{
    // The input method is closed before the dialog closes, whatever the result.
    CloseInputMethod(this);
    QDialog::done(result);
}
