/*
 * Builds the folder panel: three photo-folder rows (a radio, two label lines and a "…" button),
 * three buttons under them, a sort label and a tree that mirrors the navigator's FolderTreeModel
 * item for item. Presses on these controls go to the FolderNavigator in navigator_ or are
 * re-emitted as signals. The navigator changes what is shown by calling back through the
 * FolderView overrides, such as MirrorTree, SelectNode and the BeginTreeWork/EndTreeWork pair.
 * Each tree item stores a raw pointer to its FolderNode, so the items must be cleared or rebuilt
 * whenever the model's nodes are replaced.
 */
#include "folders/forms/FolderPanel.h"

#include "folders/FolderLabel.h"
#include "folders/PhotoList.h"
#include "folders/SortCommands.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/LeftPress.h"
#include "platform/forms/PanelControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace PanelControls;

namespace {

// Item data role under which makeItem stores each item's FolderNode address as a quintptr, and
// nodeOf reads it back.
constexpr int NodeRole = Qt::UserRole;

// Runs a handler for every event of the watched object; true swallows it.
class EventHook : public QObject {
public:
    // Parented to the given object, so the hook is deleted along with that object.
    EventHook(QObject* parent, std::function<bool(QEvent*)> handler)
        : QObject(parent), handler_(std::move(handler)) {}
    // The watched object is ignored; the handler sees only the event, and its result decides
    // whether Qt's own handling goes on.
    bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
    std::function<bool(QEvent*)> handler_;
};

// A null item, or an item with no value under NodeRole (value<quintptr> then gives 0), yields
// nullptr.
FolderNode* nodeOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<FolderNode*>(item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

// Folders show a closed folder, or an open one while selected; archives a file.
QIcon nodeIcon(bool archive)
{
    // Built once, on the first call, when the application style already exists; the 16 and 32
    // pixel images of both states let Qt show the open folder for QIcon::Selected at either size.
    static const QIcon folder = [] {
        QStyle* style = QApplication::style();
        QIcon icon;
        for (const int size : {16, 32}) {
            icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(size), QIcon::Normal);
            icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size), QIcon::Selected);
        }
        return icon;
    }();
    // Archive nodes get the style's plain file icon instead.
    static const QIcon zip = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return archive ? zip : folder;
}

// Recursively builds a detached item subtree in the same child order as node->Children, which
// TreeItemFor relies on when it walks IndexPath; the caller adds the returned item and then sets
// expansion.
QTreeWidgetItem* makeItem(FolderNode* node)
{
    auto* item = new QTreeWidgetItem(QStringList{node->Text});
    item->setData(0, NodeRole, QVariant::fromValue(quintptr(node)));
    item->setIcon(0, nodeIcon(node->Archive));
    for (const auto& child : node->Children) item->addChild(makeItem(child.get()));
    return item;
}

// Items can only be expanded once they are in the tree.
void applyExpanded(QTreeWidgetItem* item)
{
    // Items without a node keep their state; children under a collapsed parent are still visited,
    // so their state is ready when the parent opens.
    if (const FolderNode* node = nodeOf(item)) item->setExpanded(node->Expanded);
    for (int i = 0; i < item->childCount(); ++i) applyExpanded(item->child(i));
}

// The visible item on the row at y, wherever on the row the press falls.
QTreeWidgetItem* itemOnRow(QTreeWidget* tree, int y)
{
    // The iterator also walks items under collapsed parents, but their visualItemRect is invalid,
    // so only shown rows match; with 20-pixel rows from y 0, y 45 matches the third row (40 to
    // 59).
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        if (r.isValid() && y >= r.top() && y <= r.bottom()) return *it;
    }
    return nullptr;
}

// A childless item has no arrow; otherwise the arrow fills the indentation strip left of the
// item's rect, so with left 40 and indentation 20, x 20 to 39 counts and x 40 does not.
bool onExpandButton(QTreeWidget* tree, QTreeWidgetItem* item, const QPoint& at)
{
    if (item->childCount() == 0) return false;
    const QRect r = tree->visualItemRect(item);
    return at.x() < r.left() && at.x() >= r.left() - tree->indentation();
}

}  // namespace

// navigator_ is given this panel as its view while the child widgets are still unbuilt.
TFolderPanel::TFolderPanel(ViewerState& state, QWidget* parent)
    : QWidget(parent), s_(state), navigator_(state, *this)
{
    StylePanel(this, "FolderPnl", PanelColour);
    BuildControls();
    ConnectControls();
}

// Creates the child widgets at fixed positions; sizes that depend on the panel's width are set by
// Place. The arrays are indexed 1 to 3 like PhotoFolderPath, leaving [0] unused.
void TFolderPanel::BuildControls()
{
    FolderLblPnl = Panel(this, "FolderLblPnl", CaptionColour);
    FolderLbl = Label(FolderLblPnl, "FolderLbl", QStringLiteral("写真フォルダ"), {4, 0, 120, 16}, 12, true);
    NarabikaeLbl = Label(FolderLblPnl, "NarabikaeLbl", QStringLiteral("Ｌ"), {0, 0, 14, 16}, 12, true);
    NarabikaeLbl->setCursor(Qt::PointingHandCursor);
    for (int n = 1; n <= 3; ++n) {
        // Rows are 33 pixels apart: tops 20, 53 and 86, each holding two 15-pixel label lines.
        const int top = 20 + (n - 1) * 33;
        FolderRadio[n] = new QRadioButton(this);
        FolderRadio[n]->setObjectName(QStringLiteral("FolderRadio%1").arg(n));
        FolderRadio[n]->setGeometry(3, top + 6, 16, 18);
        FolderRadio[n]->setFocusPolicy(Qt::NoFocus);
        // Exclusiveness is kept by CheckFolderRadio, which can also clear all three.
        FolderRadio[n]->setAutoExclusive(false);
        FolderLblA[n] = Label(this, "", QString(), {20, top, 100, 15}, 11);
        FolderLblA[n]->setObjectName(QStringLiteral("FolderLbl%1").arg(n));
        FolderLblB[n] = Label(this, "", QString(), {20, top + 15, 100, 15}, 11);
        FolderLblB[n]->setObjectName(QStringLiteral("FolderLbl%1B").arg(n));
        // Kept so RefreshFolderLabels moves the first line from its designed top each time instead
        // of adding its offset again.
        labelTops_[n] = top;
        // Placed at x 0 here; Place moves it to the right edge.
        FolderBtn[n] = Button(this, "", QStringLiteral("…"), {0, top + 4, 24, 22});
        FolderBtn[n]->setObjectName(QStringLiteral("FolderBtn%1").arg(n));
    }
    // The captions of these two are set by Place from the layout template.
    ExplorerBtn = Button(this, "ExplorerBtn", QString(), {2, 121, 68, 22});
    OpenBtn = Button(this, "OpenBtn", QString(), {71, 121, 72, 22});
    OkiniBtn = Button(this, "OkiniBtn", QStringLiteral("お気に入り"), {144, 121, 64, 22});
    SubFolderPnl = Panel(this, "SubFolderPnl", QColor(64, 64, 64));
    SubFolderUePnl = Panel(SubFolderPnl, "SubFolderUePnl", CaptionColour);
    FolderTree = new QTreeWidget(SubFolderPnl);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setHeaderHidden(true);
    FolderTree->setFont(UiFont(12));
    FolderTree->setFocusPolicy(Qt::NoFocus);
    // Dark text and branch arrows on the white tree, whatever the panel's colours.
    QPalette treeColours = FolderTree->palette();
    treeColours.setColor(QPalette::WindowText, Qt::black);
    treeColours.setColor(QPalette::Text, Qt::black);
    treeColours.setColor(QPalette::Base, Qt::white);
    FolderTree->setPalette(treeColours);
    FolderTree->setExpandsOnDoubleClick(false);  // the press handler toggles
    FolderShitaPnl = Panel(this, "FolderShitaPnl", Black);
    FolderMigiPnl = Panel(this, "FolderMigiPnl", Black);
}

void TFolderPanel::ConnectControls()
{
    for (int n = 1; n <= 3; ++n) {
        // Shared by the radio and both of its labels, so a left press on a folder's name acts as a
        // click on its radio.
        auto radioClick = [this, n] {
            emit focusBack();
            navigator_.FolderRadioClick(n);
        };
        // clicked comes only from the user, never from setChecked, so CheckFolderRadio does not
        // re-enter this handler.
        connect(FolderRadio[n], &QRadioButton::clicked, this, radioClick);
        connect(FolderBtn[n], &QPushButton::clicked, this, [this, n] {
            navigator_.FolderBtnClick(n);
            emit focusBack();
        });
        for (QLabel* label : {FolderLblA[n], FolderLblB[n]}) {
            label->setTextFormat(Qt::PlainText);  // folder names are never markup
            OnLeftPress(this, label, radioClick);
        }
    }
    connect(OpenBtn, &QPushButton::clicked, this, [this] {
        navigator_.OpenBtnClick();
        emit focusBack();
    });
    // The panel handles no sorting itself; it only reports the press.
    OnLeftPress(this, NarabikaeLbl, [this] { emit sortLabelPressed(); });
    connect(ExplorerBtn, &QPushButton::clicked, this, [this] {
        emit focusBack();
        emit explorerPressed();
    });
    connect(OkiniBtn, &QPushButton::clicked, this, [this] {
        emit focusBack();
        emit favoritesPressed();
    });

    // Both signals go to the navigator; expansions made under a QSignalBlocker in this file never
    // reach it.
    connect(FolderTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { TreeNodeToggled(item); });
    connect(FolderTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { TreeNodeToggled(item); });
    // Mouse events arrive at the viewport, so filtering there keeps Qt's own click selection and
    // expansion from running; TreeMousePress does all of it.
    FolderTree->viewport()->installEventFilter(new EventHook(FolderTree, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            TreeMousePress(static_cast<QMouseEvent*>(event));
            // Returning true stops the event, so the tree's default press handling never runs.
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;  // no rubber-band selection: a press does all
        default:
            return false;
        }
    }));
    // The tree never keeps the keyboard focus.
    FolderTree->installEventFilter(new EventHook(FolderTree, [this](QEvent* event) {
        // Returning false lets the tree still handle the Enter event itself.
        if (event->type() == QEvent::Enter) emit focusBack();
        return false;
    }));

    // Every list built from now on is the folder to watch.
    PhotoListHooks().WatchFolder = [this](const QString& folder) { navigator_.Watcher().Watch(folder); };
}

// Resets the global hook so it no longer refers to this panel.
TFolderPanel::~TFolderPanel() { PhotoListHooks().WatchFolder = nullptr; }

// Sizes everything from t.folderPanel; a 212-wide panel gives three buttons (212 - 4) / 3 = 69
// wide at x 2, 71 and 140, ending at x 209.
void TFolderPanel::Place(const WindowLayout::Template& t)
{
    const QRect folder = t.folderPanel;
    setGeometry(folder);
    // Caption strip with a 2-pixel margin on each side.
    FolderLblPnl->setGeometry(2, 2, folder.width() - 4, 16);
    // One-pixel lines along the bottom and right edges.
    FolderShitaPnl->setGeometry(0, folder.height() - 1, folder.width(), 1);
    FolderMigiPnl->setGeometry(folder.width() - 1, 0, 1, folder.height());
    for (int n = 1; n <= 3; ++n) {
        // Keeps the y set in BuildControls and pins the button 28 pixels from the right edge.
        FolderBtn[n]->move(folder.width() - 28, FolderBtn[n]->y());
        // As wide as the text the label rules fit, and a line of the font high.
        FolderLblA[n]->resize(folder.width() - 47, FolderLblA[n]->fontMetrics().height());
        FolderLblB[n]->resize(folder.width() - 47, FolderLblB[n]->fontMetrics().height());
        // Labels start at x 20 and end at width - 27, one pixel into the button at width - 28, so
        // the button is raised above them.
        FolderBtn[n]->raise();
    }
    const int buttonWidth = (folder.width() - 4) / 3;
    ExplorerBtn->setGeometry(2, 121, buttonWidth, 22);
    OpenBtn->setGeometry(2 + buttonWidth, 121, buttonWidth, 22);
    OkiniBtn->setGeometry(2 + 2 * buttonWidth, 121, buttonWidth, 22);
    ExplorerBtn->setText(t.shortCaptions ? QStringLiteral("ﾏｲｺﾝ") : QStringLiteral("ﾏｲｺﾝﾋﾟｭｰﾀ"));
    OpenBtn->setText(t.shortCaptions ? QStringLiteral("上記以外") : QStringLiteral("上記以外から"));
    for (QPushButton* button : {ExplorerBtn, OpenBtn, OkiniBtn}) FitCaption(button, 11);
    // The tree area starts at y 146, below the buttons ending at 143, and stops 2 pixels above the
    // bottom.
    const QRect sub(2, 146, folder.width() - 4, folder.height() - 148);
    SubFolderPnl->setGeometry(sub);
    // A 6-pixel strip across the top; the tree is inset 3 pixels at the sides and 6 at the top and
    // bottom.
    SubFolderUePnl->setGeometry(3, 0, sub.width() - 6, 6);
    FolderTree->setGeometry(3, 6, sub.width() - 6, sub.height() - 12);
    // Labels and the sort indicator depend on the widths just set, so they are refreshed last.
    RefreshFolderLabels();
    RefreshSortIndicator();
}

// In this panel's coordinates, as SubFolderPnl is its child.
QRect TFolderPanel::TreeArea() const { return SubFolderPnl->geometry(); }

void TFolderPanel::RefreshSortIndicator()
{
    // SortMenuViewFor gives the indicator text and its x within the caption strip's width.
    const SortMenuView view = SortMenuViewFor(s_, FolderLblPnl->width());
    NarabikaeLbl->setText(view.narabikaeText);
    NarabikaeLbl->move(view.narabikaeLeft, 0);
}

void TFolderPanel::CheckFolderRadio(int n)
{
    // An n of 0 or outside 1 to 3 unchecks all three radios.
    for (int k = 1; k <= 3; ++k) FolderRadio[k]->setChecked(k == n);
}

void TFolderPanel::RefreshFolderLabels()
{
    // The special folders and this panel's width go to FolderLabelText, together with a measure of
    // text in the labels' font, to lay each path out as two lines.
    const FolderLabelRoles roles{s_.DocumentsFolder, s_.PicturesFolder, s_.DesktopFolder, width()};
    // All six label lines are measured with the first label's font.
    const QFontMetrics metrics(FolderLblA[1]->font());
    const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    for (int n = 1; n <= 3; ++n) {
        const QString& path = s_.PhotoFolderPath[n];
        const FolderLabelLines lines = FolderLabelText(path, 0, roles, textWidth);
        FolderLblA[n]->setText(lines.Line1);
        FolderLblB[n]->setText(lines.Line2);
        // A single line sits a pixel lower, nearer the middle of the pair.
        FolderLblA[n]->move(FolderLblA[n]->x(), labelTops_[n] + (lines.Line2 == u" " ? 1 : 0));
        // Both lines show the full path as a tooltip.
        FolderLblA[n]->setToolTip(path);
        FolderLblB[n]->setToolTip(path);
    }
}

// nullptr when the tree has no current item.
FolderNode* TFolderPanel::SelectedTreeNode() const { return nodeOf(FolderTree->currentItem()); }

// Visibility and viewport bounds are checked first, because itemOnRow looks only at y and would
// also match a point left or right of the tree.
FolderNode* TFolderPanel::NodeAtGlobal(const QPoint& globalPos) const
{
    QWidget* viewport = FolderTree->viewport();
    const QPoint at = viewport->mapFromGlobal(globalPos);
    if (!FolderTree->isVisible() || !viewport->rect().contains(at)) return nullptr;
    return nodeOf(itemOnRow(FolderTree, at.y()));
}

QTreeWidgetItem* TFolderPanel::TreeItemFor(const FolderNode* node) const
{
    // The tree mirrors the model child for child.
    QTreeWidgetItem* item = node ? FolderTree->topLevelItem(0) : nullptr;
    if (!item) return nullptr;
    // IndexPath lists child indices from the root down, so {1, 0} takes the top item's second
    // child and then that child's first; an index past the children yields nullptr.
    for (const int index : node->IndexPath()) {
        item = item->child(index);
        if (!item) return nullptr;
    }
    return item;
}

void TFolderPanel::ClearTree()
{
    // Signals are blocked so clearing, which drops the current item, does not reach the toggle
    // handlers; repaint draws the empty tree at once.
    const QSignalBlocker quiet(FolderTree);
    FolderTree->clear();
    FolderTree->repaint();
}

// A null model root leaves the tree empty. Expansion is applied only after the top item is in the
// tree; a null selected leaves no selection.
void TFolderPanel::MirrorTree(FolderNode* selected)
{
    const QSignalBlocker quiet(FolderTree);
    FolderTree->clear();
    FolderNode* root = navigator_.Model().Root();
    if (!root) return;
    QTreeWidgetItem* top = makeItem(root);
    FolderTree->addTopLevelItem(top);
    applyExpanded(top);
    SelectNode(selected);
}

// Replaces only node's subtree after the model has refilled its children; takeChildren hands
// ownership back, so qDeleteAll frees the old items. Does nothing when node has no item.
void TFolderPanel::MirrorChildren(FolderNode* node)
{
    QTreeWidgetItem* item = TreeItemFor(node);
    if (!item) return;
    const QSignalBlocker quiet(FolderTree);
    qDeleteAll(item->takeChildren());
    for (const auto& child : node->Children) item->addChild(makeItem(child.get()));
    applyExpanded(item);
}

// Signals are blocked, so the navigator is not told of a collapse it asked for; node->Expanded is
// left unchanged here.
void TFolderPanel::CollapseNode(FolderNode* node)
{
    if (QTreeWidgetItem* item = TreeItemFor(node)) {
        const QSignalBlocker quiet(FolderTree);
        item->setExpanded(false);
    }
}

// Sets the ancestors' model flags along with their items, so a later MirrorTree keeps them open.
void TFolderPanel::SelectNode(FolderNode* node)
{
    QTreeWidgetItem* item = TreeItemFor(node);
    if (!item) return;
    const QSignalBlocker quiet(FolderTree);
    // A selected node is always visible: its branches open.
    for (FolderNode* up = node->Parent; up; up = up->Parent) up->Expanded = true;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    FolderTree->setCurrentItem(item);
    FolderTree->scrollToItem(item);
}

// Must be paired with EndTreeWork; treeWorkBusy_ remembers whether an override cursor was pushed,
// because each push needs exactly one restore.
void TFolderPanel::BeginTreeWork(bool busyCursor)
{
    treeWorkBusy_ = busyCursor;
    if (busyCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    FolderTree->setUpdatesEnabled(false);
}

void TFolderPanel::EndTreeWork()
{
    // Painting resumes, and the work shows in a single repaint.
    FolderTree->setUpdatesEnabled(true);
    FolderTree->repaint();
    if (treeWorkBusy_) QApplication::restoreOverrideCursor();
    treeWorkBusy_ = false;
}

// Runs for both expansion signals, including toggles made in TreeMousePress; nodeOf gives nullptr
// for an item without a node.
void TFolderPanel::TreeNodeToggled(QTreeWidgetItem* item)
{
    emit focusBack();
    navigator_.NodeToggled(nodeOf(item), item->isExpanded());
}

// Handles the presses and double clicks that the viewport hook swallows: it toggles the row's item
// when its arrow is hit or on a double click, then reports the pressed node to the navigator,
// whatever the button.
void TFolderPanel::TreeMousePress(QMouseEvent* event)
{
    emit focusBack();
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* item = itemOnRow(FolderTree, at.y());
    const bool left = event->button() == Qt::LeftButton;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // The expand button, or a double click on a node with sub-folders.
    if (item && left && (onExpandButton(FolderTree, item, at) || (doubleClick && item->childCount() > 0)))
        item->setExpanded(!item->isExpanded());  // reported through TreeNodeToggled
    // Paints the toggle before the navigator's work.
    FolderTree->repaint();
    // nullptr when the press falls below the last row.
    navigator_.NodePressed(nodeOf(item));
    // The right button opens the folder menu (rename, delete, new folder),
    // 6 pixels below the press.
    if (event->button() == Qt::RightButton && !doubleClick)
        emit folderMenuRequested(FolderTree->viewport()->mapToGlobal(at) + QPoint(0, 6));
}
