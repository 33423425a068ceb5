// Menu commands of the application shell: help texts, local pages, version,
// window sizes; and the key preview.
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/DibView.h"

#include <QDesktopServices>
#include <QKeyEvent>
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
    // The main window sees every key before its controls do.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (!State.CommandsEnabled) return;
    switch (event->key()) {
    case Qt::Key_F1: ShowHelpText(QStringLiteral("KeybordMenu")); break;
    default: break;
    }
}
