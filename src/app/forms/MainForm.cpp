// Making the main window: program folders, settings, panels, layout,
// start-up, input routing and closing.
#include "app/ArchiveServices.h"
#include "app/PluginServices.h"
#include "app/forms/CommentFlow.h"
#include "app/forms/EditFlow.h"
#include "app/forms/ExportFlow.h"
#include "app/forms/FileFlow.h"
#include "app/forms/FullScreenFlow.h"
#include "app/forms/Help.h"
#include "app/forms/KvoFlow.h"
#include "app/forms/Main.h"
#include "app/forms/NavigationFlow.h"
#include "app/forms/PanoramaFlow.h"
#include "app/forms/SlideshowFlow.h"
#include "app/forms/ViewFlow.h"
#include "decode/ColourManagement.h"
#include "display/PhotoPrefetch.h"
#include "display/forms/ExifPanel.h"
#include "display/forms/GashitsuPanel.h"
#include "display/forms/HenshuPanel.h"
#include "display/forms/HistgramPanel.h"
#include "display/forms/PhotoView.h"
#include "favorites/FavoriteFiles.h"
#include "folders/forms/FolderPanel.h"
#include "platform/BusyHook.h"
#include "platform/DialogService.h"
#include "platform/FileTree.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/DisplayProfile.h"
#include "platform/forms/InputDiscard.h"
#include "platform/forms/PanelControls.h"
#include "platform/forms/TableKey.h"
#include "platform/forms/WindowPlacement.h"
#include "thumbnails/ThumbnailPrune.h"
#include "thumbnails/forms/ThumbPanel.h"
#include "thumbnails/forms/WideThumb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// Derives the Temp and Thumbnail paths, then creates the program folder. That folder must exist
// before the files kept beside an installed executable can be adopted into it. Temp and the
// thumbnail subfolders 01 to 03 are made afterwards.
void CreateProgramFolders(ViewerState& state)
{
    state.ProgramFolder = ProgramFolders::ResolveProgramFolder();
    state.TempFolder = state.ProgramFolder + QStringLiteral("/Temp");
    state.ThumbnailFolder = state.ProgramFolder + QStringLiteral("/Thumbnail");
    // A folder that cannot be made (read-only medium) only costs the cache:
    // thumbnails are then made in memory.
    QDir().mkpath(state.ProgramFolder);
    // Settings and favourites an earlier version kept beside an installed copy.
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (ProgramFolders::IsInstalledFolder(executableFolder))
        ProgramFolders::AdoptEarlierFiles(executableFolder, state.ProgramFolder,
                                          {SettingsFile::FileName, OwnSettingsFile::FileName, FavoriteFiles::FolderFile,
                                           FavoriteFiles::KeyFile, FavoriteFiles::PathFile});
    QDir().mkpath(state.TempFolder);
    for (const char* sub : {"/01", "/02", "/03"}) QDir().mkpath(state.ThumbnailFolder + QLatin1String(sub));
}

// Tries pixel sizes from the first-seen size down to 9 and stops at the first size where every
// visible action's right edge lies inside the bar. menuBarPixels keeps the first size, so each
// call starts from it rather than from a size already shrunk. Example: with a start of 12 and
// menus that fit only at 10, it tries 12, 11, then 10. If none fits, the bar stays at 9.
void FitMenuBar(QMenuBar* bar, int width, int& menuBarPixels)
{
    // Every menu stays on the bar: a narrow layout takes a smaller font
    // rather than a "»" that hides the last menus.
    if (menuBarPixels == 0) menuBarPixels = QFontInfo(bar->font()).pixelSize();
    QFont font = bar->font();
    for (int size = menuBarPixels; size >= 9; --size) {
        font.setPixelSize(size);
        bar->setFont(font);
        bar->resize(width, bar->sizeHint().height());
        const QList<QAction*> actions = bar->actions();
        if (std::all_of(actions.begin(), actions.end(),
                        [bar](QAction* a) { return !a->isVisible() || bar->actionGeometry(a).right() < bar->width(); }))
            return;
    }
}

// Clamps the frame so it ends inside the screen's width and height, with left at least 0 and top
// at least −4. The window is moved, then clamped again against its actual frame, since the frame
// after the move can differ. Example: screen 1366 wide, frame 1040 wide, stored left 400 gives
// 1366 − 1040 = 326.
void MoveOntoScreen(QWidget& window, QPoint stored)
{
    const QRect screen = window.screen()->geometry();
    const QSize frame = window.frameGeometry().size();
    auto fit = [&](int left, int top) {
        if (left + frame.width() > screen.width()) left = screen.width() - frame.width();
        if (top + frame.height() > screen.height()) top = screen.height() - frame.height();
        return QPoint(std::max(left, 0), std::max(top, -4));
    };
    window.move(fit(stored.x(), stored.y()));
    const QPoint applied = fit(window.frameGeometry().left(), window.frameGeometry().top());
    if (applied != window.frameGeometry().topLeft()) window.move(applied);
}

void ReportSettingsNotSaved(const QString& programFolder)
{
    ShowMessageLines({QStringLiteral("設定ファイルを保存できませんでした。"),
                      programFolder + '/' + QLatin1String(SettingsFile::FileName),
                      QStringLiteral("このフォルダに書き込めないため、設定は保存されません。")});
}

}  // namespace

// Order matters: program folders come before services and settings, panels and menus come before
// settings (the first-run centring reads the menu bar height), and commands are registered before
// the flows that use them.
TMainForm::TMainForm(const QStringList& arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kuvolia"));
    InstallDialogParents();
    State.StartupPhotoPath = arguments.value(1);

    // Folders and settings first: everything else reads them.
    State.DesktopFolder = ProgramFolders::Desktop();
    State.DocumentsFolder = ProgramFolders::Documents();
    State.PicturesFolder = ProgramFolders::Pictures();
    State.ProgramsFolder = ProgramFolders::UserPrograms();
    State.AllUsersProgramsFolder = ProgramFolders::AllUsersPrograms();
    CreateProgramFolders(State);
    InstallArchiveServices(State);
    InstallPluginServices(State.ProgramFolder, QCoreApplication::applicationDirPath());

    BuildPanels();
    BuildMenus();
    helpForm_ = new THelpForm(this);
    LoadOrCreateSettings();

    // A second instance opens 32 pixels right of and below the stored place.
    if (instanceLock_.OtherInstanceRunning()) {
        // Example: stored 100, 50 becomes 132, 82.
        State.WindowLeft += 32;
        State.WindowTop += 32;
    }
    State.FrameImage.SetSize(State.ViewWidth, State.ViewHeight);
    for (int n = 1; n <= 3; ++n) {
        State.FolderLastPath[n] = State.PhotoFolderPath[n];
        State.FolderPositions[n] = 1;
    }
    RegisterCommands();
    BuildFlows();
    qApp->installEventFilter(this);
    // Busy true pushes a wait cursor and false pops it. Qt stacks override cursors, so every true
    // must be matched by a false.
    BusyCursorHook() = [](bool busy) {
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    };
}

TMainForm::~TMainForm()
{
    // The hook is cleared first, so no busy call after this point reaches a lambda belonging to a
    // destroyed form.
    BusyCursorHook() = nullptr;
    RemoveArchiveServices();
    RemovePluginServices();
    qApp->removeEventFilter(this);
    // The help window is a top-level window of its own (no parent, so it
    // need not stay above the viewer): nothing else deletes it.
    delete helpForm_;
}

// The own-settings file is loaded first on every start, and colour management is set from it
// before the main settings file is looked at. A first run writes both files.
void TMainForm::LoadOrCreateSettings()
{
    const QString path = State.ProgramFolder + '/' + QLatin1String(SettingsFile::FileName);
    OwnSettingsFile::Load(State.ProgramFolder + '/' + QLatin1String(OwnSettingsFile::FileName), State);
    ColourManagement::SetEnabled(State.ColourManagementOn);
    ColourManagement::SetDisplayProfile(DisplayProfile::OfScreen());
    if (QFileInfo::exists(path)) {
        State.FirstRun = false;
        SettingsFile::Load(path, State);
        return;
    }
    State.FirstRun = true;
    // Only the Settings base part of State is reset to its defaults.
    static_cast<Settings&>(State) = Settings{};
    State.PhotoFolderPath[1] =
        ProgramFolders::FirstPhotoFolder(State.PicturesFolder, State.DocumentsFolder, State.DesktopFolder);

    // Centred with the designed (800 layout) size.
    const QSize client = WindowLayout::TemplateFor(WindowLayout::LayoutClass::C800).client;
    const QSize designed(client.width(), client.height() + menuBar()->sizeHint().height());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Example: a 1920×1080 screen and a designed size of 1000×700 give left 960 − 500 = 460 and
    // top 528 − 350 = 178; 24 pixels are taken off the height first.
    const QPoint centred = {screen.width() / 2 - (designed.width() + 1) / 2,
                            (screen.height() - 24) / 2 - (designed.height() + 1) / 2};
    State.WindowLeft = centred.x();
    State.WindowTop = centred.y();
    // A failed save is only recorded here; ShowWelcome reports it after the greeting.
    if (!SettingsFile::Save(path, State)) settingsWriteFailed_ = true;
    OwnSettingsFile::Save(State.ProgramFolder + '/' + QLatin1String(OwnSettingsFile::FileName), State);
}

void TMainForm::BuildPanels()
{
    using namespace PanelControls;
    Client = Panel(this, "Client", WindowColour);
    setCentralWidget(Client);
    DummyBtn = new QPushButton(Client);
    DummyBtn->setObjectName(QStringLiteral("DummyBtn"));
    DummyBtn->setGeometry(-100, -100, 10, 10);

    // Each panel is given State directly. The wide thumbnail window takes this form as its parent
    // and reads the same feed as the strip.
    ViewImg = new TPhotoView(State, Display, Client);
    ThumbPnl = new TThumbPanel(State, Client);
    wideThumbForm_ = new TWideThumbForm(State, this);
    wideThumbForm_->UseFeed(&ThumbPnl->Feed());
    SetActivePrefetch(new PhotoPrefetch(this));  // the photos next to the one on view
    HenshuPnl = new THenshuPanel(Client);
    FolderPnl = new TFolderPanel(State, Client);
    ExifPnl = new TExifPanel(Client);
    HistgramPnl = new THistgramPanel(Client);
    GashitsuPnl = new TGashitsuPanel(Client);
    SideBouPnl = Panel(Client, "SideBouPnl", Black);
}

void TMainForm::BuildFlows()
{
    // viewer_ is created first because ConnectPanels connects to it. NavigationFlow and EditFlow
    // are not kept in members, and files is handed to RegisterTransferCommands.
    viewer_ = new ViewFlow(*this);
    comments_ = new CommentFlow(*this);
    new NavigationFlow(*this);
    new EditFlow(*this);
    kvo_ = new KvoFlow(*this);
    slideshow_ = new SlideshowFlow(*this);
    fullScreen_ = new FullScreenFlow(*this);
    auto* files = new FileFlow(*this);
    RegisterFavoriteCommands();
    RegisterTransferCommands(*files);
    // Before the panorama's: the view's double-click zooms before a pane is left.
    ConnectPanels();
    panorama_ = new PanoramaFlow(*this);
    export_ = new ExportFlow(*this);
}

void TMainForm::ConnectPanels()
{
    // Each panel's focusBack signal returns the focus to the off-screen DummyBtn.
    auto focusBack = [this] { DummyBtn->setFocus(); };
    connect(ThumbPnl, &TThumbPanel::focusBack, this, focusBack);
    connect(FolderPnl, &TFolderPanel::focusBack, this, focusBack);
    connect(ViewImg, &TPhotoView::focusBack, this, focusBack);
    // Commands from the edit, histogram and quality panels go through Run, the same as menu
    // commands.
    auto run = [this](CommandId id, Invocation how) { Run(id, how); };
    connect(HenshuPnl, &THenshuPanel::command, this, run);
    connect(HistgramPnl, &THistgramPanel::command, this, run);
    connect(GashitsuPnl, &TGashitsuPanel::command, this, run);
    connect(FolderPnl, &TFolderPanel::sortLabelPressed, this,
            [this] { Run(CommandId::NarabikaeLbl, {CommandOrigin::Button}); });

    // The wide window continues the strip's cells and moves with it.
    connect(ThumbPnl, &TThumbPanel::drawn, wideThumbForm_, &TWideThumbForm::FillCells);
    // When the strip greys, the wide window fills its cells from cell 1.
    connect(ThumbPnl, &TThumbPanel::greyed, wideThumbForm_, [this] { wideThumbForm_->FillCells(1); });
    connect(wideThumbForm_, &TWideThumbForm::keyForMain, this, &TMainForm::KeyDown);
    connect(wideThumbForm_, &TWideThumbForm::stripMoved, ThumbPnl,
            [this](int direction) { ThumbPnl->DrawStrip(direction, true); });
    connect(wideThumbForm_, &TWideThumbForm::closed, this, [this] {
        activateWindow();
        DummyBtn->setFocus();
        repaint();
    });
    connect(FolderPnl, &TFolderPanel::drawStrip, ThumbPnl, &TThumbPanel::DrawStrip);
    connect(FolderPnl, &TFolderPanel::greyStrip, ThumbPnl, &TThumbPanel::GreyCells);
    connect(FolderPnl, &TFolderPanel::openPhoto, this, [this](int index) { OpenPhoto(index); });
    connect(FolderPnl, &TFolderPanel::saveSettings, this, &TMainForm::SaveSettings);

    connect(ViewImg, &TPhotoView::hovered, ThumbPnl, &TThumbPanel::ClearHighlight);
    connect(ViewImg, &TPhotoView::histogramChanged, viewer_, &ViewFlow::ShowHistogramChart);
    connect(ViewImg, &TPhotoView::doubleClicked, this, [this](QPoint at) {
        // DoubleClickZoom works out the new zoom from the state, the display, the current zoom and
        // the clicked point, and Apply carries it out.
        Apply(DoubleClickZoom(State, Display, ViewImg->Zoom(), at.x(), at.y()));
    });
    connect(ViewImg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ViewImgPop->popup(ViewImg->mapToGlobal(at)); });
}

// Fits the view to the room on screen, records it with the device pixel ratio, and picks a layout
// template. The menu bar is fitted before the window size is fixed, because its height goes into
// that size. Then the panels are placed, the pictures sized, the zoom carried over, and the photo
// redrawn.
void TMainForm::ApplyWindowSize()
{
    // The zoom proportion survives the change of view size.
    const int oldViewWidth = State.ViewWidth;
    HenshuPnl->ResetHint();
    const WindowLayout::Fitted fitted = WindowLayout::FitToScreen(State.WindowSizeMode, State.CustomViewWidth,
                                                                  State.CustomViewHeight, ClientRoom(*this));
    const QSize view = fitted.view;
    State.SetViewSize(view, devicePixelRatioF());
    MenuItem(QStringLiteral("SizeNiniMenu"))
        ->setText(WindowLayout::ArbitrarySizeCaption(State.WindowSizeMode, State.CustomViewWidth,
                                                     State.CustomViewHeight));

    layoutClass_ = fitted.layoutClass;
    const WindowLayout::Template& t = WindowLayout::TemplateFor(layoutClass_);
    Client->setFixedSize(t.client);
    FitMenuBar(menuBar(), t.client.width(), menuBarPixels_);
    setFixedSize(t.client.width(), t.client.height() + menuBar()->sizeHint().height());
    PlacePanels(t);
    ViewImg->setGeometry(QRect(t.viewOrigin, view));
    viewer_->ResetLabelsForClass(layoutClass_);

    ViewImg->SizePicture();
    // The grey fill and chart clear are skipped only on a first run before the first paint, i.e.
    // they run when !FirstRun || painted_.
    if (!(State.FirstRun && !painted_)) {
        ViewImg->Picture().Fill(128, 128, 128);
        HistgramPnl->ClearChart();
    }
    State.FrameImage.SetSize(State.ViewWidth, State.ViewHeight);
    State.FrameImage.Fill(128, 128, 128);

    viewer_->RefreshModeLabels();
    if (State.ZoomActive && State.PhotoDisplayed()) {
        WindowLayout::ZoomCarry carry;
        // CarryZoom gets the old and new view widths. When it returns true, scale and percent are
        // replaced; when false, they stay as they were.
        if (WindowLayout::CarryZoom(State.ImageWidth, State.ImageHeight, State.ZoomScale, oldViewWidth,
                                    State.ViewWidth, State.ZoomPixelLimit, carry)) {
            State.ZoomScale = carry.scale;
            State.ZoomPercent = carry.percent;
        }
    }
    if (State.PhotoDisplayed()) {
        viewer_->RedrawDisplayedPhoto();
        comments_->RedrawAll();
    }
    update();
}

void TMainForm::PlacePanels(const WindowLayout::Template& t)
{
    ThumbPnl->Place(t);
    HenshuPnl->Place(t);
    FolderPnl->Place(t);
    ExifPnl->Place(t);
    HistgramPnl->Place(t);
    GashitsuPnl->Place(t);
    // A 1-pixel line just left of the view, from the view's top to the client's bottom. Example:
    // view origin (214,71) and client height 673 give x=213, y=71, height 602.
    SideBouPnl->setGeometry(t.viewOrigin.x() - 1, t.viewOrigin.y(), 1, t.client.height() - t.viewOrigin.y());
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show does the set-up below. The size is applied before MoveOntoScreen, which
    // reads the frame size.
    if (shown_) return;
    shown_ = true;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    ApplyWindowSize();
    MoveOntoScreen(*this, {State.WindowLeft, State.WindowTop});
    FollowScreenChanges(*this, [this] { FollowScreen(); });
    SyncMenuChecks();
    SetMenuCaptions();
    FolderPnl->RefreshFolderLabels();
    ExifPnl->Empty();
    HenshuPnl->ShowNoPhoto();
    viewer_->RefreshModeLabels();
    HistgramPnl->ClearChart();
    DummyBtn->setFocus();
    activateWindow();
    // Without a window manager a window is never activated: start anyway.
    QTimer::singleShot(500, this, [this] {
        // StartupDone keeps FirstActivation from running twice if the window was already
        // activated.
        if (!State.StartupDone) FirstActivation();
    });
}

void TMainForm::FollowScreen()
{
    // The full-screen view and the brightness preview hold render sizes of
    // their own, and give the window's back when they close.
    if (State.FullScreenActive || State.AdjustPreviewActive) return;
    const WindowLayout::Fitted fitted = WindowLayout::FitToScreen(State.WindowSizeMode, State.CustomViewWidth,
                                                                  State.CustomViewHeight, ClientRoom(*this));
    // Nothing is redone unless the pixel ratio, the layout class or the fitted view size has
    // changed.
    if (devicePixelRatioF() == State.ViewPixelRatio && fitted.layoutClass == layoutClass_ &&
        fitted.view == State.LogicalViewSize())
        return;
    // The photo, its comments and the histogram are drawn again in the new screen's dots.
    ApplyWindowSize();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The wide thumbnail window is closed whenever the main window becomes active.
        wideThumbForm_->Close();  // the main window taken up again closes the wide one
        update();
        if (!State.StartupDone) FirstActivation();
    }
}

void TMainForm::FirstActivation()
{
    // StartupDone is set first, so neither the activation path nor the timer starts this a second
    // time.
    State.StartupDone = true;
    ViewImg->FillGrey();
    repaint();
    if (!State.StartupPhotoPath.isEmpty()) {
        // The photo named on the command line; photo folder 1 is not shown first.
        OpenPhotoByPath(State.StartupPhotoPath);
        State.StartupPhotoPath.clear();
    } else {
        State.PhotoFolderNo = 1;
        State.CurrentFolder = State.PhotoFolderPath[1];
        FolderPnl->Navigator().ShowFirstPhotoFolder();
    }
    update();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    painted_ = true;
    // The welcome is shown only once: FirstRun is cleared on the first paint after start-up.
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
    // Without a settings file every start is a first one: say why, once.
    if (settingsWriteFailed_) ReportSettingsNotSaved(State.ProgramFolder);
    // A photo named on the command line stays on view under the greeting.
    if (State.PhotoDisplayed()) viewer_->RedrawDisplayedPhoto();
    else ViewImg->FillGrey();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // If kvo_ refuses to close, the event is ignored and the window stays open with nothing
    // changed.
    if (!kvo_->QueryClose()) return event->ignore();
    State.CommandsEnabled = false;
    BusyCursor busy;
    // Once a month, judged by the date the program started on; the month
    // it records is written with the settings.
    PruneThumbnailCache(State, StartupDate.toString(QStringLiteral("yyyyMM")));
    SaveSettings();
    // The scratch folder is shared: only the last instance empties it.
    if (!instanceLock_.OtherInstanceRunning()) EmptyFolder(State.TempFolder);
    helpForm_->close();
    event->accept();
}

void TMainForm::OpenPhoto(int index) { viewer_->OpenPhoto(index); }

void TMainForm::OpenPhotoByPath(const QString& path) { viewer_->OpenPhotoByPath(path); }

void TMainForm::SaveSettings()
{
    // The window position is taken from the frame only while the window is visible; otherwise the
    // stored values are kept.
    if (isVisible()) {
        State.WindowLeft = frameGeometry().left();
        State.WindowTop = frameGeometry().top();
    }
    const QString path = State.ProgramFolder + '/' + QLatin1String(SettingsFile::FileName);
    const QString ownPath = State.ProgramFolder + '/' + QLatin1String(OwnSettingsFile::FileName);
    // The own-settings file is saved first and the main file is always saved too, since Save runs
    // before && checks ownSaved. Both must succeed for a silent return.
    const bool ownSaved = OwnSettingsFile::Save(ownPath, State);
    if (SettingsFile::Save(path, State) && ownSaved) return;
    if (settingsWriteFailed_) return;  // said once per run is enough
    settingsWriteFailed_ = true;
    ReportSettingsNotSaved(State.ProgramFolder);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only events for widgets inside this window are handled; everything else goes to the base
    // class.
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // The main window sees every key before its controls do.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning true consumes the key, so the focused control never gets it.
        return true;
    case QEvent::Wheel:
        HandleWheel(static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::MouseMove:
        // Moving over anything but the strip's cells takes the hover away.
        if (State.CommandsEnabled && !ThumbPnl->OwnsHover(widget)) ThumbPnl->ClearHighlight();
        // Returning false lets the mouse move go on to the widget.
        return false;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // TableKey turns the event into the key code that KeyDown expects, with the modifiers passed
    // alongside.
    KeyDown(TableKey(event), event->modifiers());
    // Keys that repeated while the command ran are dropped, not queued.
    DiscardPendingInput();
}

void TMainForm::wheelEvent(QWheelEvent* event)
{
    event->accept();
    HandleWheel(event);
}

void TMainForm::HandleWheel(QWheelEvent* event)
{
    const QPoint at = Client->mapFromGlobal(event->globalPosition().toPoint());
    // A wheel turn down, or a zero delta, counts as towards the user and moves forward: next
    // photo, next folder, or forward in the strip.
    const bool towardsUser = event->angleDelta().y() <= 0;
    // Shift held while turning the wheel is passed on in the Invocation.
    const Invocation wheel{CommandOrigin::Key, bool(event->modifiers() & Qt::ShiftModifier), true};
    if (ThumbPnl->geometry().contains(at)) {
        Run(towardsUser ? CommandId::ScrollStripForward1 : CommandId::ScrollStripBack1, wheel);
    } else if (FolderPnl->TreeArea().translated(FolderPnl->pos()).contains(at)) {
        Run(towardsUser ? CommandId::NextFolder : CommandId::PreviousFolder, wheel);
    } else if (ViewImg->geometry().contains(at)) {
        Run(towardsUser ? CommandId::NextPhoto : CommandId::PreviousPhoto, wheel);
    }
    DiscardPendingInput();
}
