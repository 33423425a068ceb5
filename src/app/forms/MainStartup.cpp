// Showing the main window, its first activation, the welcome message and
// closing.
#include "app/ModeLabels.h"
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "platform/DialogService.h"
#include "platform/FileTree.h"
#include "platform/forms/DibView.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

// The startup work runs on the first show only, guarded by shown_. Input methods are disabled,
// size and position restored and labels emptied. activateWindow normally leads to changeEvent
// running FirstActivation; the 500 ms timer is the fallback, and StartupDone keeps it to one run.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    ApplyWindowSize();
    FitPositionToScreen();
    CheckPersistedModes();
    SetMenuCaptions();
    RefreshFolderLabels();
    EmptyPhotoInfoLabels();
    JoutaiLbl->setText(QStringLiteral("【写真未表示】"));
    RitsuLbl->setText(QStringLiteral("   %"));
    RefreshModeLabels();
    HistgramImg->Picture().Fill(0, 0, 0);
    DummyBtn->setFocus();
    activateWindow();
    // Without a window manager a window is never activated: start anyway.
    QTimer::singleShot(500, this, [this] {
        if (!State.StartupDone) FirstActivation();
    });
}

// A saved position that would push the frame past the right or bottom edge is pulled back, then
// held to at least 0 across and -4 down. Example: screen 1920 wide, frame 800, left 1500 gives
// 1120. The second pass checks the position the window actually took and moves again only if it
// differs.
void TMainForm::FitPositionToScreen()
{
    const QRect screen = this->screen()->geometry();
    const QSize frame = frameGeometry().size();
    auto fit = [&](int left, int top) {
        if (left + frame.width() > screen.width()) left = screen.width() - frame.width();
        if (top + frame.height() > screen.height()) top = screen.height() - frame.height();
        return QPoint(std::max(left, 0), std::max(top, -4));
    };
    move(fit(State.WindowLeft, State.WindowTop));
    const QPoint applied = fit(frameGeometry().left(), frameGeometry().top());
    if (applied != frameGeometry().topLeft()) move(applied);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Each activation repaints; only one before StartupDone is set runs the startup.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        update();
        if (!State.StartupDone) FirstActivation();
    }
}

void TMainForm::FirstActivation()
{
    // Set first, so an activation arriving while the first photo opens does not run the startup
    // again.
    State.StartupDone = true;
    FillViewGrey();
    repaint();
    if (!State.StartupPhotoPath.isEmpty()) {
        // The photo named on the command line; photo folder 1 is not shown first.
        OpenPhotoByPath(State.StartupPhotoPath);
        State.StartupPhotoPath.clear();
    } else {
        // Without a startup photo, photo folder 1 becomes the current folder and is shown.
        State.PhotoFolderNo = 1;
        State.CurrentFolder = State.PhotoFolderPath[1];
        ShowFirstPhotoFolder();
    }
    update();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    painted_ = true;
    // The welcome is queued once, on the first paint after startup on a first run; FirstRun is
    // cleared before the timer so later paints do not queue it again.
    if (State.StartupDone && State.FirstRun) {
        State.FirstRun = false;
        // Shown after the paint has finished, so the window is visible behind it.
        QTimer::singleShot(0, this, &TMainForm::ShowWelcome);
    }
}

void TMainForm::ShowWelcome()
{
    ShowMessageLines({
        QStringLiteral("こんにちは。"),
        QStringLiteral("「Kuvolia」をお使いいただきありがとうございます。"),
        QString(),
        QStringLiteral("初めて画像を表示する際は、サムネイル画像を作成する"),
        QStringLiteral("ため多少時間を要します。１度表示したサムネイル画像"),
        QStringLiteral("は次回から『超高速』で処理します。"),
        QString(),
        QStringLiteral("キーボードでも操作できます。（『F1』キーで操作表表示）"),
        QString(),
        QStringLiteral("まずは、画面左上の「初めて使う方へ」メニューを"),
        QStringLiteral("クリックなさってください。"),
        QStringLiteral("写真をより楽しんでいただけたら幸いです。"),
    });
    // A photo named on the command line stays on view under the greeting.
    if (State.PhotoDisplayed()) RedrawDisplayedPhoto();
    else FillViewGrey();
}

void TMainForm::FillViewGrey()
{
    // The grey fill is sized to the current view before it is drawn.
    ViewImg->Picture().SetSize(State.ViewWidth, State.ViewHeight);
    ViewImg->Picture().Fill(128, 128, 128);
    ViewImg->update();
}

void TMainForm::EmptyPhotoInfoLabels()
{
    for (QLabel* label : {FileNameLbl, ExtNameLbl, HidukeLbl, TimeLbl, SizeLbl, FileSizeLbl,
                          CameraLbl, MakerLbl, SatsueiLbl, StrobeLbl, SatsueiLbl2}) {
        label->clear();
        label->setToolTip(QString());
    }
    // The file name label takes the EXIF panel's width minus 2.
    FileNameLbl->resize(ExifPnl->width() - 2, FileNameLbl->height());
}

void TMainForm::RefreshModeLabels()
{
    // The compact layout shows only the quality letter, moved to the offset ModeLabelsFor
    // supplies, and leaves the other labels untouched.
    const bool compact = layoutClass_ == WindowLayout::LayoutClass::C640;
    const ModeLabelTexts t = ModeLabelsFor(State.QualityMode, State.GlobalEffect, State.GlobalSharpness, compact);
    if (compact) {
        GashitsuModeSLbl->setText(t.qualityLetter);
        GashitsuModeSLbl->move(t.qualityLetterLeft, GashitsuModeSLbl->y());
        return;
    }
    GashitsuModeLbl->setText(t.quality);
    // When the texts say dimmed, sharpness and effect are drawn grey instead of white.
    const QColor colour = t.dimmed ? QColor(128, 128, 128) : QColor(Qt::white);
    for (QLabel* label : {SharpLbl, KoukaLbl}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    KoukaLbl->setText(t.effect);
    SharpLbl->setText(t.sharpness);
}

void TMainForm::RefreshSortIndicator()
{
    // Any direction other than -1 counts as left; the indicator sits 13 pixels from the panel's
    // right edge for left and 14 for right.
    const bool left = State.StripDirection != -1;
    MenuItem(left ? QStringLiteral("NarabiLeftMenu") : QStringLiteral("NarabiRightMenu"))->setChecked(true);
    NarabikaeLbl->setText(left ? QStringLiteral("Ｌ") : QStringLiteral("Ｒ"));
    NarabikaeLbl->move(FolderLblPnl->width() - (left ? 13 : 14), 0);
}

void TMainForm::SetMenuCaptions()
{
    // Only slots 1..3 with a configured path are renamed, in both menus, to the file's complete
    // base name, e.g. "a.tar.gz" gives "a.tar"; empty slots keep their captions.
    for (int n = 1; n <= 3; ++n) {
        const QString path = State.ExternalAppPath[n];
        if (path.isEmpty()) continue;
        const QString name = QFileInfo(path).completeBaseName();
        MenuItem(QStringLiteral("MApp%1Menu").arg(n))->setText(name);
        MenuItem(QStringLiteral("App%1Menu").arg(n))->setText(name);
    }
}

void TMainForm::SaveSettings()
{
    // The position is stored only while visible, so a hidden window does not overwrite the saved
    // one.
    if (isVisible()) {
        State.WindowLeft = frameGeometry().left();
        State.WindowTop = frameGeometry().top();
    }
    if (SettingsFile::Save(SettingsPath(), State)) return;
    if (settingsWriteFailed_) return;  // said once per run is enough
    settingsWriteFailed_ = true;
    ShowMessageLines({QStringLiteral("設定ファイルを保存できませんでした。"), SettingsPath()});
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing is refused while commands are off; once accepted, commands are turned off so nothing
    // starts while the window closes.
    if (!State.CommandsEnabled) {
        event->ignore();
        return;
    }
    State.CommandsEnabled = false;
    SaveSettings();
    // The scratch folder is shared: only the last instance empties it.
    if (!instanceLock_.OtherInstanceRunning()) EmptyFolder(State.TempFolder);
    helpForm_->close();
    event->accept();
}
