// Menu commands of the application shell: help texts, local pages, version,
// window sizes; and the key preview.
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolders.h"
#include "display/AdjustCommands.h"
#include "display/Render.h"
#include "display/ZoomCommands.h"
#include "platform/forms/DibView.h"
#include "platform/forms/InputDiscard.h"
#include "thumbnails/ThumbnailCommands.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMenu>
#include <QUrl>

namespace {

struct HelpText {
    const char* menu;
    const char* heading;
    const char* file;
};

const HelpText helpTexts[] = {
    {"HajimeteMenu", "◎「Kuvolia」を使ってできること", "Kvodat/Hajimete.txt"},
    {"KeybordMenu", "◎キーボードでの操作一覧", "Kvodat/Keybord.txt"},
    {"ChuuiMenu", "◎使用上の注意点", "Kvodat/Chuui.txt"},
    {"HosokuMenu", "◎より楽しく使うための補足説明", "Kvodat/Hosoku.txt"},
};

}  // namespace

void TMainForm::ConnectMenuCommands()
{
    auto on = [this](const char* name, auto handler) {
        QAction* action = MenuItem(QLatin1String(name));
        Q_ASSERT(action);
        connect(action, &QAction::triggered, this, [this, handler] {
            if (State.CommandsEnabled) handler();
        });
    };
    for (const HelpText& help : helpTexts) {
        const QString menu = QLatin1String(help.menu);
        on(help.menu, [this, menu] { ShowHelpText(menu); });
    }
    on("ManualMenu", [this] { OpenLocalPage(QStringLiteral("Manual/index.html")); });
    on("HomePageMenu", [this] { OpenLocalPage(QStringLiteral("Homepage.html")); });
    on("HelpHomepageMenu", [this] { OpenLocalPage(QStringLiteral("Homepage.html")); });
    on("VerMnu", [this] { ShowVersion(); });
    on("Size480Menu", [this] { SizeMenuClick(1); });
    on("Size640Menu", [this] { SizeMenuClick(2); });
    on("Size800Menu", [this] { SizeMenuClick(3); });
    on("Size1024Menu", [this] { SizeMenuClick(8); });
    on("ThumbnailMenu", [this] { RefreshThumbnailCommand(); });
    on("N26", [this] { RefreshFolderThumbnailsCommand(); });
    on("AllThumbnailMenu", [this] { RefreshFolderThumbnailsCommand(); });
    connect(ViewImg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ViewImgPop->popup(ViewImg->mapToGlobal(at)); });
}

void TMainForm::ShowHelpText(const QString& menuName)
{
    for (const HelpText& help : helpTexts) {
        if (menuName != QLatin1String(help.menu)) continue;
        const QString path = ProgramFolders::FindDataFile(State.ProgramFolder, QLatin1String(help.file));
        // Choosing the first help again only brings it forward, keeping the place.
        helpForm_->ShowText(QString::fromUtf8(help.heading), path, menuName == QLatin1String("HajimeteMenu"));
        return;
    }
}

void TMainForm::OpenLocalPage(const QString& relativePath)
{
    const QString path = ProgramFolders::FindDataFile(State.ProgramFolder, relativePath);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessageLines({QStringLiteral("ページを開けませんでした。"), path});
}

void TMainForm::ShowVersion()
{
    ShowMessageLines({QStringLiteral("「Kuvolia」ver1.00")});
}

void TMainForm::SizeMenuClick(int windowSizeMode)
{
    repaint();
    static const QHash<int, QString> items = {{1, QStringLiteral("Size480Menu")},
                                              {2, QStringLiteral("Size640Menu")},
                                              {3, QStringLiteral("Size800Menu")},
                                              {8, QStringLiteral("Size1024Menu")}};
    MenuItem(items.value(windowSizeMode))->setChecked(true);
    State.WindowSizeMode = uint8_t(windowSizeMode);
    SaveSettings();
    ApplyWindowSize();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // The main window sees every key before its controls do.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::Wheel:
        HandleWheel(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::MouseMove:
        // Moving over anything but the strip's cells takes the hover away.
        if (State.CommandsEnabled && widget != NameImg && !ThumbPnl->isAncestorOf(widget)) ClearHighlight();
        return false;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (State.CommandsEnabled) DispatchKey(event->key(), event->modifiers());
    // Keys that repeated while the command ran are dropped, not queued.
    DiscardPendingInput();
}

void TMainForm::DispatchKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool leftToRight = State.StripDirection != -1;
    auto needsPhoto = [this](const QStringList& lines) {
        if (State.PhotoDisplayed()) return true;
        ShowMessageLines(lines);
        return false;
    };
    switch (key) {
    case Qt::Key_X: NextPhoto(shift, false); break;
    case Qt::Key_Z: PreviousPhoto(shift, false); break;
    case Qt::Key_Up:
        if (shift || ctrl) PreviousFolder();
        else if (leftToRight) NextPhoto(shift, false);
        else PreviousPhoto(shift, false);
        break;
    case Qt::Key_Down:
        if (shift || ctrl) NextFolder();
        break;
    case Qt::Key_M:
        WithCursorOnSelection([this] { ApplyModeResult(ToggleWideMode(State)); });
        ClearHighlight();
        break;
    case Qt::Key_A: ClearHighlight(); ScrollStripBack(8); break;
    case Qt::Key_S: ClearHighlight(); ScrollStripForward(8); break;
    case Qt::Key_F: ClearHighlight(); ScrollStripBack(1); break;
    case Qt::Key_G: ClearHighlight(); ScrollStripForward(1); break;
    case Qt::Key_Left:
        ClearHighlight();
        if (ctrl) StripToFirst();
        else if (shift) ScrollStripBack(8);
        else ScrollStripBack(1);
        break;
    case Qt::Key_Right:
        ClearHighlight();
        if (ctrl) StripToLast();
        else if (shift) ScrollStripForward(8);
        else ScrollStripForward(1);
        break;
    case Qt::Key_Q: StripToFirst(); break;
    case Qt::Key_W: StripToLast(); break;
    case Qt::Key_E: PreviousFolder(); break;
    case Qt::Key_D:
        if (!ctrl) NextFolder();
        break;
    case Qt::Key_1: RotateCommand(-1); break;
    case Qt::Key_2: RotateCommand(1); break;
    case Qt::Key_V: ZoomOutCommand(shift); break;
    case Qt::Key_B:
        if (!ctrl) ZoomInCommand(shift);
        break;
    case Qt::Key_N: EndZoomCommand(); break;
    case Qt::Key_F1: ShowHelpText(QStringLiteral("KeybordMenu")); break;
    case Qt::Key_F5: RefreshThumbnailCommand(); break;
    case Qt::Key_F12:
        if (needsPhoto(NoPhotoKeyLines(Qt::Key_F12))) ApplyAdjustResult(CycleGlobalEffect(State, false));
        break;
    default: break;
    }
}

void TMainForm::wheelEvent(QWheelEvent* event)
{
    event->accept();
    HandleWheel(event);
}

void TMainForm::HandleWheel(QWheelEvent* event)
{
    if (State.CommandsEnabled) {
        const QPoint at = Client->mapFromGlobal(event->globalPosition().toPoint());
        const bool towardsUser = event->angleDelta().y() <= 0;
        if (ThumbPnl->geometry().contains(at)) {
            ClearHighlight();
            if (towardsUser) ScrollStripForward(1);
            else ScrollStripBack(1);
        } else if (SubFolderPnl->geometry().translated(FolderPnl->pos()).contains(at)) {
            if (towardsUser) NextFolder();
            else PreviousFolder();
        } else if (ViewImg->geometry().contains(at)) {
            const bool shift = event->modifiers() & Qt::ShiftModifier;
            if (towardsUser) NextPhoto(shift, true);
            else PreviousPhoto(shift, true);
        }
    }
    DiscardPendingInput();
}
