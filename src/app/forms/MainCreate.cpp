// Creating the main window: program folders, settings, controls, bitmaps.
#include "app/forms/Help.h"
#include "app/forms/Main.h"
#include "platform/ProgramFolders.h"
#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>

namespace {

const QColor WindowColour(40, 40, 40);
const QColor PanelColour(24, 24, 24);
const QColor CaptionColour(0, 112, 0);

QWidget* MakePanel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    panel->setPalette(palette);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                  int pixelSize = 12, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(UiFont(pixelSize, bold));
    label->setGeometry(bounds);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(UiFont(11));
    button->setGeometry(bounds);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

DibView* MakeImage(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* image = new DibView(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(bounds);
    image->Picture().SetSize(bounds.width(), bounds.height());
    image->Picture().Fill(128, 128, 128);
    return image;
}

}  // namespace

// The constructor runs in a fixed order: folders, then controls and menus, then settings, then the
// start position and per-folder state, and last the command connections. Connections are made only
// after State holds the loaded or default settings.
TMainForm::TMainForm(const QStringList& arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kuvolia"));
    // The first argument after the program path names a photo to open at start-up;
    // QStringList::value gives an empty string when there is none.
    State.StartupPhotoPath = arguments.value(1);

    // Folders and settings first: everything else reads them.
    State.DesktopFolder = ProgramFolders::Desktop();
    State.DocumentsFolder = ProgramFolders::Documents();
    State.PicturesFolder = ProgramFolders::Pictures();
    State.ProgramsFolder = ProgramFolders::UserPrograms();
    State.AllUsersProgramsFolder = ProgramFolders::AllUsersPrograms();
    CreateProgramFolders();

    BuildControls();
    // The menus must exist before LoadOrCreateSettings, which adds the menu bar's height to the
    // designed size when it centres a first-run window.
    BuildMenus();
    helpForm_ = new THelpForm(this);
    LoadOrCreateSettings();

    // A second instance opens 32 pixels right of and below the stored place.
    otherInstance_ = instanceLock_.OtherInstanceRunning();
    if (otherInstance_) {
        // Example: a stored place of left 100, top 50 becomes 132, 82, so the second window does
        // not exactly cover the first.
        State.WindowLeft += 32;
        State.WindowTop += 32;
    }

    // The frame image takes the view size that the settings (or their defaults) have just set.
    State.FrameImage.SetSize(State.ViewWidth, State.ViewHeight);
    // Only slots 1 to 3 are used, and index 0 of these arrays is left alone. Each slot starts at
    // position 1, with its configured folder as its last path.
    for (int n = 1; n <= 3; ++n) {
        State.FolderLastPath[n] = State.PhotoFolderPath[n];
        State.FolderPositions[n] = 1;
    }
    ConnectMenuCommands();
    ConnectDisplayCommands();
    ConnectStripCommands();
    ConnectFolderCommands();
    ConnectZoomCommands();
    // The application-wide filter lets this form see events meant for any object. The destructor
    // removes it, so no event reaches a destroyed form.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() { qApp->removeEventFilter(this); }

// Derives the Temp and Thumbnail paths from the resolved program folder, then creates them along
// with the thumbnail subfolders 01, 02 and 03. mkpath also succeeds when a folder already exists.
void TMainForm::CreateProgramFolders()
{
    State.ProgramFolder = ProgramFolders::ResolveProgramFolder();
    State.TempFolder = State.ProgramFolder + QStringLiteral("/Temp");
    State.ThumbnailFolder = State.ProgramFolder + QStringLiteral("/Thumbnail");
    // A folder that cannot be made (read-only medium) only costs the cache:
    // thumbnails are then made in memory.
    QDir().mkpath(State.ProgramFolder);
    // mkpath's result is ignored here, as it is for the lines around it.
    QDir().mkpath(State.TempFolder);
    for (const char* sub : {"/01", "/02", "/03"}) QDir().mkpath(State.ThumbnailFolder + QLatin1String(sub));
}

// ProgramFolder must already be set by CreateProgramFolders, or the path is only a bare '/' and
// the file name.
QString TMainForm::SettingsPath() const
{
    return State.ProgramFolder + '/' + QLatin1String(SettingsFile::FileName);
}

// If a settings file exists, it is loaded and the run is marked as not the first. Otherwise the
// Settings part of State goes back to defaults, photo folder 1 is chosen from Pictures, Documents
// and Desktop, the window is centred, and the file is written at once so the next start finds it.
void TMainForm::LoadOrCreateSettings()
{
    const QString path = SettingsPath();
    if (QFileInfo::exists(path)) {
        State.FirstRun = false;
        SettingsFile::Load(path, State);
        return;
    }
    State.FirstRun = true;
    Settings defaults;
    // Only the Settings base part of State is overwritten; members that State adds beyond Settings
    // keep their values, including the folders filled in earlier.
    static_cast<Settings&>(State) = defaults;
    State.PhotoFolderPath[1] =
        ProgramFolders::FirstPhotoFolder(State.PicturesFolder, State.DocumentsFolder, State.DesktopFolder);

    // Centred with the designed (800 layout) size.
    const QSize client = WindowLayout::TemplateFor(WindowLayout::LayoutClass::C800).client;
    const QSize designed(client.width(), client.height() + menuBar()->sizeHint().height());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Worked example with a 1920×1080 screen and a designed size of 1000×700: left = 960 − 500 =
    // 460, and top = (1080 − 24)/2 − 350 = 528 − 350 = 178. The +1 rounds odd sizes up before
    // halving.
    firstRunPosition_ = {screen.width() / 2 - (designed.width() + 1) / 2,
                         (screen.height() - 24) / 2 - (designed.height() + 1) / 2};
    State.WindowLeft = firstRunPosition_.x();
    State.WindowTop = firstRunPosition_.y();
    // A failed write is only recorded in settingsWriteFailed_; no message is shown here.
    if (!SettingsFile::Save(path, State)) settingsWriteFailed_ = true;
}

void TMainForm::BuildControls()
{
    // Client is the central widget and the parent of every panel and image below, so all geometry
    // here is in Client coordinates.
    Client = MakePanel(this, "Client", WindowColour);
    setCentralWidget(Client);
    DummyBtn = new QPushButton(Client);
    DummyBtn->setObjectName(QStringLiteral("DummyBtn"));
    DummyBtn->setGeometry(-100, -100, 10, 10);  // holds the focus, never seen

    ViewImg = MakeImage(Client, "ViewImg", {214, 71, 800, 600});
    // CustomContextMenu makes the view emit customContextMenuRequested instead of showing a
    // default menu of its own.
    ViewImg->setContextMenuPolicy(Qt::CustomContextMenu);
    BuildStrip();
    BuildEditPanel();
    BuildFolderPanel();
    BuildInfoPanel();
    BuildHistogramPanel();
    BuildQualityPanel();
    // SideBouPnl gets only its colour here; no geometry is set for it in this method.
    SideBouPnl = MakePanel(Client, "SideBouPnl", QColor(0, 0, 0));
}

void TMainForm::BuildStrip()
{
    // The strip panel is 725×69 at (1,1), just above the view, which starts at y=71.
    ThumbPnl = MakePanel(Client, "ThumbPnl", PanelColour);
    ThumbPnl->setGeometry(1, 1, 725, 69);
    // The selection frame: two orange rectangles around a grey inside.
    SelImg = MakeImage(ThumbPnl, "SelImg", {278, 3, 84, 64});
    Dib& frame = SelImg->Picture();
    // An 84×64 orange fill with a grey 80×60 rectangle at (2,2) on top leaves a 2-pixel orange
    // border around an inside the size of one cell.
    frame.Fill(255, 176, 0);
    frame.FillRect(2, 2, 80, 60, 128, 128, 128);
    // Cell 0 is made at cell 1's place and hidden; the visible cells are 1 to 8.
    ThumbImg[0] = MakeImage(ThumbPnl, "ThumbImg0", {25, 5, 80, 60});
    ThumbImg[0]->hide();
    for (int cell = 1; cell <= 8; ++cell) {
        const QByteArray name = "ThumbImg" + QByteArray::number(cell);
        // The cells are 80 wide on an 85-pixel pitch: cell 1 starts at x=25 and cell 8 at 25 +
        // 7×85 = 620, ending at 700, just left of the end buttons at 702.
        ThumbImg[cell] = MakeImage(ThumbPnl, name.constData(), {25 + (cell - 1) * 85, 5, 80, 60});
        ThumbImg[cell]->setCursor(Qt::PointingHandCursor);
    }
    // NameImg lies across the lower part of the cells (y 50 to 65). raise() puts it above the
    // cells in stacking order while it stays hidden.
    NameImg = MakeImage(ThumbPnl, "NameImg", {0, 50, 800, 15});
    NameImg->hide();
    NameImg->raise();
    // Each side has a short button 18 high on top and a taller one 34 high below it; the left pair
    // is at x=2 and the right pair at x=702.
    ThumbTopBtn = MakeButton(ThumbPnl, "ThumbTopBtn", QStringLiteral("|←"), {2, 5, 21, 18});
    ThumbLeftBtn = MakeButton(ThumbPnl, "ThumbLeftBtn", QStringLiteral("←"), {2, 25, 21, 34});
    ThumbEndBtn = MakeButton(ThumbPnl, "ThumbEndBtn", QStringLiteral("→|"), {702, 5, 21, 18});
    ThumbRightBtn = MakeButton(ThumbPnl, "ThumbRightBtn", QStringLiteral("→"), {702, 25, 21, 34});
}

// The controls are placed in HenshuPnl coordinates; the panel's own geometry is not set in this
// method.
void TMainForm::BuildEditPanel()
{
    HenshuPnl = MakePanel(Client, "HenshuPnl", PanelColour);
    HenshuLblPnl = MakePanel(HenshuPnl, "HenshuLblPnl", CaptionColour);
    HenshuLblPnl->setGeometry(0, 0, 195, 15);
    HenshuLbl = MakeLabel(HenshuLblPnl, "HenshuLbl", QStringLiteral("編集"), {4, 0, 56, 15}, 11, true);
    TurnLeftBtn = MakeButton(HenshuPnl, "TurnLeftBtn", QStringLiteral("左"), {2, 17, 28, 20});
    TurnRightBtn = MakeButton(HenshuPnl, "TurnRightBtn", QStringLiteral("右"), {31, 17, 28, 20});
    WideChk = new QCheckBox(HenshuPnl);
    WideChk->setObjectName(QStringLiteral("WideChk"));
    WideChk->setGeometry(3, 38, 14, 14);
    WideChk->setFocusPolicy(Qt::NoFocus);
    WideLbl = MakeLabel(HenshuPnl, "WideLbl", QStringLiteral("ワイド"), {18, 37, 40, 15}, 11);
    SaveBtn = MakeButton(HenshuPnl, "SaveBtn", QStringLiteral("保存"), {2, 53, 57, 14});
    // The wide edit panel's controls; the narrow panel cuts them off.
    ZoomUpBtn = MakeButton(HenshuPnl, "ZoomUpBtn", QStringLiteral("拡大"), {64, 18, 40, 22});
    ZoomDownBtn = MakeButton(HenshuPnl, "ZoomDownBtn", QStringLiteral("縮小"), {105, 18, 40, 22});
    ZoomKaijoBtn = MakeButton(HenshuPnl, "ZoomKaijoBtn", QStringLiteral("解除"), {146, 18, 40, 22});
    AkarusaBtn = MakeButton(HenshuPnl, "AkarusaBtn", QStringLiteral("明るさ"), {64, 44, 50, 22});
    SharpBtn = MakeButton(HenshuPnl, "SharpBtn", QStringLiteral("ｼｬｰﾌﾟ"), {115, 44, 50, 22});
    // Both labels sit on the caption strip to the right of the title and start empty: JoutaiLbl
    // spans x 64 to 160, and RitsuLbl spans 160 to 194, inside the strip's 195-pixel width.
    JoutaiLbl = MakeLabel(HenshuLblPnl, "JoutaiLbl", QString(), {64, 0, 96, 15}, 11, true);
    RitsuLbl = MakeLabel(HenshuLblPnl, "RitsuLbl", QString(), {160, 0, 34, 15}, 11, true);
    // The two black panels get no geometry here.
    HenshuMigiPnl = MakePanel(HenshuPnl, "HenshuMigiPnl", QColor(0, 0, 0));
    HenshuShitaPnl = MakePanel(HenshuPnl, "HenshuShitaPnl", QColor(0, 0, 0));
}

void TMainForm::BuildFolderPanel()
{
    FolderPnl = MakePanel(Client, "FolderPnl", PanelColour);
    FolderLblPnl = MakePanel(FolderPnl, "FolderLblPnl", CaptionColour);
    FolderLbl = MakeLabel(FolderLblPnl, "FolderLbl", QStringLiteral("写真フォルダ"), {4, 0, 120, 16}, 12, true);
    NarabikaeLbl = MakeLabel(FolderLblPnl, "NarabikaeLbl", QStringLiteral("Ｌ"), {0, 0, 14, 16}, 12, true);
    NarabikaeLbl->setCursor(Qt::PointingHandCursor);
    for (int n = 1; n <= 3; ++n) {
        // Each folder slot takes 33 pixels: slot 1 at y=20, slot 2 at 53, slot 3 at 86. The radio
        // sits 6 pixels down, and the two 15-pixel labels stack at top and top+15.
        const int top = 20 + (n - 1) * 33;
        FolderRadio[n] = new QRadioButton(FolderPnl);
        FolderRadio[n]->setObjectName(QStringLiteral("FolderRadio%1").arg(n));
        FolderRadio[n]->setGeometry(3, top + 6, 16, 18);
        FolderRadio[n]->setFocusPolicy(Qt::NoFocus);
        // MakeLabel gets an empty name, and the object name carrying the slot number is set just
        // after, e.g. FolderLbl2 and FolderLbl2B.
        FolderLblA[n] = MakeLabel(FolderPnl, "", QString(), {20, top, 100, 15}, 11);
        FolderLblA[n]->setObjectName(QStringLiteral("FolderLbl%1").arg(n));
        FolderLblB[n] = MakeLabel(FolderPnl, "", QString(), {20, top + 15, 100, 15}, 11);
        FolderLblB[n]->setObjectName(QStringLiteral("FolderLbl%1B").arg(n));
        FolderBtn[n] = MakeButton(FolderPnl, "", QStringLiteral("…"), {0, top + 4, 24, 22});
        FolderBtn[n]->setObjectName(QStringLiteral("FolderBtn%1").arg(n));
    }
    // The Explorer and Open buttons start with no caption.
    ExplorerBtn = MakeButton(FolderPnl, "ExplorerBtn", QString(), {2, 121, 68, 22});
    OpenBtn = MakeButton(FolderPnl, "OpenBtn", QString(), {71, 121, 72, 22});
    OkiniBtn = MakeButton(FolderPnl, "OkiniBtn", QStringLiteral("お気に入り"), {144, 121, 64, 22});
    SubFolderPnl = MakePanel(FolderPnl, "SubFolderPnl", QColor(64, 64, 64));
    SubFolderUePnl = MakePanel(SubFolderPnl, "SubFolderUePnl", CaptionColour);
    FolderTree = new QTreeWidget(SubFolderPnl);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    FolderTree->setHeaderHidden(true);
    FolderTree->setFont(UiFont(12));
    FolderTree->setFocusPolicy(Qt::NoFocus);
    FolderShitaPnl = MakePanel(FolderPnl, "FolderShitaPnl", QColor(0, 0, 0));
    FolderMigiPnl = MakePanel(FolderPnl, "FolderMigiPnl", QColor(0, 0, 0));
}

void TMainForm::BuildInfoPanel()
{
    ExifPnl = MakePanel(Client, "ExifPnl", PanelColour);
    ExifLblPnl = MakePanel(ExifPnl, "ExifLblPnl", CaptionColour);
    MakeLabel(ExifLblPnl, "ExifLbl", QStringLiteral("写真の情報"), {4, 0, 120, 16}, 12, true);
    // row(k) = 19 + 16k, so row 0 is at y=19 and row 5 at y=99. Labels placed at x=0 share a row
    // with another label.
    auto row = [](int k) { return 19 + k * 16; };
    FileNameLbl = MakeLabel(ExifPnl, "FileNameLbl", QString(), {3, row(0), 140, 15});
    HidukeLbl = MakeLabel(ExifPnl, "HidukeLbl", QString(), {0, row(0), 56, 15});
    ExtNameLbl = MakeLabel(ExifPnl, "ExtNameLbl", QString(), {3, row(1), 70, 15});
    SizeLbl = MakeLabel(ExifPnl, "SizeLbl", QString(), {74, row(1), 80, 15});
    TimeLbl = MakeLabel(ExifPnl, "TimeLbl", QString(), {0, row(1), 50, 15});
    CameraLbl = MakeLabel(ExifPnl, "CameraLbl", QString(), {3, row(2), 130, 15});
    FileSizeLbl = MakeLabel(ExifPnl, "FileSizeLbl", QString(), {0, row(2), 64, 15});
    FileSizeLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakerLbl = MakeLabel(ExifPnl, "MakerLbl", QString(), {3, row(3), 200, 15});
    SatsueiLbl = MakeLabel(ExifPnl, "SatsueiLbl", QString(), {3, row(4), 180, 15});
    StrobeLbl = MakeLabel(ExifPnl, "StrobeLbl", QString(), {184, row(4), 16, 15});
    SatsueiLbl2 = MakeLabel(ExifPnl, "SatsueiLbl2", QString(), {3, row(5), 200, 15});
}

void TMainForm::BuildHistogramPanel()
{
    HistgramPnl = MakePanel(Client, "HistgramPnl", PanelColour);
    HistgramLblPnl = MakePanel(HistgramPnl, "HistgramLblPnl", CaptionColour);
    MakeLabel(HistgramLblPnl, "HistgramLbl", QStringLiteral("ヒストグラム"), {4, 0, 100, 16}, 12, true);
    GashitsuModeSLbl = MakeLabel(HistgramLblPnl, "GashitsuModeSLbl", QString(), {129, 0, 12, 16}, 12, true);
    HistDaiPnl = MakePanel(HistgramPnl, "HistDaiPnl", QColor(0, 0, 0));
    // The 128×50 chart sits above a 128×12 strip at y=54; both are cleared to black.
    HistgramImg = MakeImage(HistDaiPnl, "HistgramImg", {4, 4, 128, 50});
    HistgramImg->Picture().Fill(0, 0, 0);
    HistgramImg2 = MakeImage(HistDaiPnl, "HistgramImg2", {4, 54, 128, 12});
    HistgramImg2->Picture().Fill(0, 0, 0);
}

void TMainForm::BuildQualityPanel()
{
    // Three labels are stacked 28 pixels apart at y=8, 36 and 64; the two with a pointing-hand
    // cursor are the ones meant to be clicked.
    GashitsuPnl = MakePanel(Client, "GashitsuPnl", PanelColour);
    GashitsuModeLbl = MakeLabel(GashitsuPnl, "GashitsuModeLbl", QString(), {2, 8, 80, 18}, 11, true);
    KoukaLbl = MakeLabel(GashitsuPnl, "KoukaLbl", QString(), {2, 36, 80, 18}, 12, true);
    KoukaLbl->setCursor(Qt::PointingHandCursor);
    SharpLbl = MakeLabel(GashitsuPnl, "SharpLbl", QString(), {2, 64, 80, 18}, 12, true);
    SharpLbl->setCursor(Qt::PointingHandCursor);
}
