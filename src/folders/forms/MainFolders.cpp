// The folder panel of the main window: the three photo folders, another
// folder, the folder labels, opening a photo by its path and the folder
// watcher. The tree itself is in MainFolderTree.cpp.
#include "app/forms/Main.h"
#include "folders/FolderLabel.h"
#include "folders/FolderTreeState.h"
#include "folders/PhotoList.h"
#include "folders/forms/FolderPanelParts.h"
#include "platform/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

// Runs a handler for every event of the watched object; true swallows it.
class EventHook : public QObject {
public:
    // Parented to the given object, so the hook is deleted along with it.
    EventHook(QObject* parent, std::function<bool(QEvent*)> handler)
        : QObject(parent), handler_(std::move(handler)) {}
    bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
    std::function<bool(QEvent*)> handler_;
};

// An empty path is never a folder.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// A chosen folder as the program keeps it: without a trailing "/", except
// for the root folder itself.
QString keptFolder(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    // "/photos//" has become "/photos" here, and "/" is still "/".
    return path;
}

// Question lines for FolderBtnClick, with the folder number n filled in.
QStringList clearFolderLines(int n)
{
    return {QStringLiteral("「写真のあるフォルダ(%1)」の設定を解除しますか？").arg(n),
            QStringLiteral("（サムネイル画像のキャッシュもクリアされます）")};
}

}  // namespace

// Creates folderParts_, which RefreshFolderLabels and NoteOwnFolderChange check for. The global
// hook holds only a weak_ptr, so once the parts are gone it does nothing.
void TMainForm::ConnectFolderCommands()
{
    folderParts_ = std::make_shared<FolderPanelParts>([this] { FolderChangeEvent(); });
    std::weak_ptr<FolderPanelParts> parts = folderParts_;
    PhotoListHooks().WatchFolder = [parts](const QString& folder) {
        if (const auto p = parts.lock()) p->Watcher.Watch(folder);
    };

    for (int n = 1; n <= 3; ++n) {
        // Records each label's designed y before any refresh moves it.
        folderParts_->LabelTops[n] = FolderLblA[n]->y();
        // Exclusiveness is kept by CheckFolderRadio, which can also clear all three.
        FolderRadio[n]->setAutoExclusive(false);
        // clicked comes only from the user, never from setChecked, so CheckFolderRadio does not
        // re-enter it.
        connect(FolderRadio[n], &QRadioButton::clicked, this, [this, n] { FolderRadioClick(n); });
        connect(FolderBtn[n], &QPushButton::clicked, this, [this, n] { FolderBtnClick(n); });
        for (QLabel* label : {FolderLblA[n], FolderLblB[n]}) {
            label->setTextFormat(Qt::PlainText);  // folder names are never markup
            // A left press on either line acts as a click on the radio and is swallowed; other
            // events go on.
            label->installEventFilter(new EventHook(label, [this, n](QEvent* event) {
                if (event->type() != QEvent::MouseButtonPress ||
                    static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                    return false;
                FolderRadioClick(n);
                return true;
            }));
        }
    }
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });

    // Dark text and branch arrows on the white tree, whatever the panel's colours.
    QPalette treeColours = FolderTree->palette();
    treeColours.setColor(QPalette::WindowText, Qt::black);
    treeColours.setColor(QPalette::Text, Qt::black);
    treeColours.setColor(QPalette::Base, Qt::white);
    FolderTree->setPalette(treeColours);
    FolderTree->setExpandsOnDoubleClick(false);  // the press handler toggles
    connect(FolderTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { TreeNodeToggled(item); });
    connect(FolderTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { TreeNodeToggled(item); });
    // Mouse events arrive at the viewport; swallowing them there keeps Qt's own click selection
    // and expansion from running.
    FolderTree->viewport()->installEventFilter(new EventHook(FolderTree, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            TreeMousePress(static_cast<QMouseEvent*>(event));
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
        // Returning false lets the tree still handle Enter itself.
        if (event->type() == QEvent::Enter) DummyBtn->setFocus();
        return false;
    }));
}

// An n of 0 or outside 1 to 3 unchecks all three.
void TMainForm::CheckFolderRadio(int n)
{
    for (int k = 1; k <= 3; ++k) FolderRadio[k]->setChecked(k == n);
}

// Folder 0, the other folder, is never usable.
bool TMainForm::PhotoFolderUsable() const
{
    const int n = State.PhotoFolderNo;
    return n >= 1 && n <= 3 && isFolder(State.PhotoFolderPath[n]);
}

// CurrentFolder is set before the tree and list are built from it; the saved position is then
// clamped, so position 12 with 8 photos becomes 8 and is saved back.
void TMainForm::SelectPhotoFolder(int n)
{
    CheckFolderRadio(n);
    DummyBtn->setFocus();
    State.PhotoFolderNo = n;
    // A sub-folder that has gone since it was last shown: back to the top.
    const QString last = State.FolderLastPath[n];
    // Reset only when the last path is neither a folder nor has an ExistingArchiveOf result, and
    // the photo folder itself still exists.
    if (!isFolder(last) && ExistingArchiveOf(last).isEmpty() && isFolder(State.PhotoFolderPath[n])) {
        State.FolderLastPath[n] = State.PhotoFolderPath[n];
        State.FolderPositions[n] = 1;
    }
    State.CurrentFolder = State.FolderLastPath[n];
    ShowPhotoFolderTree(n);
    BuildPhotoList(State);
    State.CurrentPhoto = State.FolderPositions[n];
    if (State.CurrentPhoto > State.PhotoCount) {
        State.CurrentPhoto = State.PhotoCount;
        State.FolderPositions[n] = State.CurrentPhoto;
    }
    DrawStrip(+1, true);
}

// Uses the stored PhotoFolderNo and keeps the position that BuildPhotoList leaves.
void TMainForm::ShowFirstPhotoFolder()
{
    CheckFolderRadio(State.PhotoFolderNo);
    ShowPhotoFolderTree(State.PhotoFolderNo);
    BuildPhotoList(State);
    DrawStrip(+1, true);
}

void TMainForm::FolderRadioClick(int n)
{
    DummyBtn->setFocus();
    // A click that is not acted on leaves the radios as they were.
    if (State.SlideshowRunning || !State.CommandsEnabled) {
        CheckFolderRadio(State.PhotoFolderNo);
        return;
    }
    SelectPhotoFolder(n);
}

// A chosen folder replaces setting n and restarts it at its top. A cancelled dialog on a set
// folder asks to clear it, and only an answer of 1 clears it.
void TMainForm::FolderBtnClick(int n)
{
    if (!State.CommandsEnabled) return;
    const QString current = State.PhotoFolderPath[n];
    const QString chosen = DialogService::Instance().BrowseFolder(
        QStringLiteral("「写真のあるフォルダ(%1)」を設定").arg(n),
        current == State.DesktopFolder ? QString() : current);
    if (!chosen.isEmpty()) {
        const QString path = keptFolder(chosen);
        State.PhotoFolderPath[n] = path;
        SaveSettings();
        // DisplayedFolderNo is reset to 0 when it names this folder.
        if (State.DisplayedFolderNo == n) State.DisplayedFolderNo = 0;
        State.FolderLastPath[n] = path;
        State.FolderPositions[n] = 1;
        RefreshFolderLabels();
        SelectPhotoFolder(n);
    } else if (!current.isEmpty() && AskConfirm(clearFolderLines(n)) == 1) {
        State.PhotoFolderPath[n].clear();
        SaveSettings();
        if (State.DisplayedFolderNo == n) State.DisplayedFolderNo = 0;
        State.FolderLastPath[n].clear();
        State.FolderPositions[n] = 1;
        RefreshFolderLabels();
        // Reselecting empties the tree and list of the folder just cleared.
        if (FolderRadio[n]->isChecked()) SelectPhotoFolder(n);
    }
    DummyBtn->setFocus();
}

// Switches to the other folder: PhotoFolderNo 0, no radio checked, an empty tree, and the chosen
// folder listed.
void TMainForm::OpenBtnClick()
{
    if (!State.CommandsEnabled) return;
    const QString other = State.OtherFolderPath;
    const QString chosen = DialogService::Instance().BrowseFolder(
        QStringLiteral("「写真を開くフォルダ」を設定"), other == State.DesktopFolder ? QString() : other);
    DummyBtn->setFocus();
    if (chosen.isEmpty()) return;
    repaint();
    State.CurrentFolder = State.OtherFolderPath = keptFolder(chosen);
    CheckFolderRadio(0);
    State.PhotoFolderNo = 0;
    ClearFolderTree();
    BuildPhotoList(State);
    DrawStrip(+1, true);
}

void TMainForm::OpenPhotoByPath(const QString& path)
{
    // Relative paths resolve against the working directory: "a/../b.jpg" in "/home/u" gives
    // "/home/u/b.jpg".
    const QString photo = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QString name = QFileInfo(photo).fileName();
    State.CurrentFolder = FolderOfPhoto(photo);
    // 0 means no photo folder holds the photo's folder, which is then shown as the other folder.
    const int n = PhotoFolderOwning(State, State.CurrentFolder);
    if (n == 0) {
        State.OtherFolderPath = State.CurrentFolder;
        CheckFolderRadio(0);
        State.PhotoFolderNo = 0;
        ClearFolderTree();
    } else {
        CheckFolderRadio(n);
        State.PhotoFolderNo = n;
        RebuildFolderTree(State.CurrentFolder);
    }
    BuildPhotoList(State);

    const int index = FindListedPhoto(State, name);
    // FindListedPhoto gives 0 when the name is not in the list; the strip is still drawn.
    if (index == 0) {
        ShowMessageLines({QStringLiteral("画像ファイル"), QStringLiteral("「%1」").arg(name),
                          QStringLiteral("が見つかりませんでした。")});
        DrawStrip(+1, false);
        return;
    }
    State.CurrentPhoto = index;
    // Only a photo folder remembers the place; the other folder has no slot.
    if (n != 0) {
        State.FolderLastPath[n] = State.CurrentFolder;
        State.FolderPositions[n] = index;
    }
    DrawStrip(+1, false);
    OpenPhoto(index, State.StripDirection);
}

void TMainForm::RefreshFolderLabels()
{
    const FolderLabelRoles roles{State.DocumentsFolder, State.PicturesFolder, State.DesktopFolder,
                                 FolderPnl->width()};
    // All lines are measured with the first label's font and fitted to FolderPnl's width.
    const QFontMetrics metrics(FolderLblA[1]->font());
    const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    for (int n = 1; n <= 3; ++n) {
        const QString& path = State.PhotoFolderPath[n];
        const FolderLabelLines lines = FolderLabelText(path, 0, roles, textWidth);
        FolderLblA[n]->setText(lines.Line1);
        FolderLblB[n]->setText(lines.Line2);
        // A single line sits a pixel lower, nearer the middle of the pair.
        if (folderParts_)
            FolderLblA[n]->move(FolderLblA[n]->x(), folderParts_->LabelTops[n] + (lines.Line2 == u" " ? 1 : 0));
        FolderLblA[n]->setToolTip(path);
        FolderLblB[n]->setToolTip(path);
    }
}

// Called by the watcher; a watch that is off, or a change this program flagged itself, ends here,
// and the flag is consumed once.
void TMainForm::FolderChangeEvent()
{
    if (!State.FolderWatchActive) return;
    if (State.IgnoreNextFolderChange) {
        State.IgnoreNextFolderChange = false;
        return;
    }
    // Long work is running and owns the list: look again a second later.
    if (!State.CommandsEnabled) {
        folderParts_->Watcher.Retry();
        return;
    }
    CheckFolderChange();
}

// Compared exactly and with case; only one following report is ignored.
void TMainForm::NoteOwnFolderChange(const QString& changedFolder)
{
    // Only a change in the watched folder itself is ever reported.
    if (folderParts_ && changedFolder == folderParts_->Watcher.Folder()) State.IgnoreNextFolderChange = true;
}

// The current photo's name is remembered before any rebuild, so PositionAfterRebuild can find it
// again in the new list.
void TMainForm::CheckFolderChange()
{
    const int current = State.CurrentPhoto;
    // The list is read with a 1-based index; a position outside 1 to PhotoCount gives an empty
    // name.
    const QString remembered =
        current >= 1 && current <= State.PhotoCount ? State.PhotoList[size_t(current)].Name : QString();
    const int n = State.PhotoFolderNo;
    const bool photoFolder = n >= 1 && n <= 3;

    if (!isFolder(State.CurrentFolder)) {
        // An archive that still exists keeps CurrentFolder; only the tree is rebuilt.
        if (!ExistingArchiveOf(State.CurrentFolder).isEmpty()) {
            RebuildFolderTree(State.CurrentFolder);
            return;
        }
        // The folder has gone.
        if (photoFolder) {
            // A missing sub-folder of a photo folder sends it back to its top at position 1.
            State.CurrentFolder = State.FolderLastPath[n] = State.PhotoFolderPath[n];
            State.FolderPositions[n] = 1;
        } else {
            State.CurrentFolder.clear();
        }
    }
    RebuildFolderTree(State.CurrentFolder);
    // The tree is always rebuilt, but the list only when PhotoListIsStale reports it out of date.
    if (!PhotoListIsStale(State)) return;
    BuildPhotoList(State);
    State.CurrentPhoto = PositionAfterRebuild(State, remembered);
    if (photoFolder) State.FolderPositions[n] = State.CurrentPhoto;
    DrawStrip(+1, true);
}
