#pragma once
// The main window: thumbnail strip, folder panel, photo view and the small
// information, histogram, quality and edit panels. It owns the shared state
// and routes menus, buttons, keys and mouse events to the subsystems.

#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/PhotoInfo.h"
#include "display/ZoomState.h"
#include "layout/WindowLayout.h"
#include "platform/InstanceLock.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>

class DibView;
class THelpForm;
class QMenu;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const QStringList& arguments);
    ~TMainForm() override;

    ViewerState State;
    DisplayState Display;
    PhotoInfo DisplayedInfo;  // the panel's texts and the Exif block's place in the file

    // Showing photos.
    void OpenPhoto(int index, int direction);
    void ShowReadError(int index, bool withMessage);
    void RenderCurrent();
    void DrawHistogramNow();
    void ClearHistogramNow();

    // Settings file and the mode labels.
    QString SettingsPath() const;
    void SaveSettings();
    void RefreshModeLabels();
    void ApplyWindowSize();
    WindowLayout::LayoutClass CurrentLayoutClass() const { return layoutClass_; }

    // A menu item by its name (MainMenu and ViewImgPop alike).
    QAction* MenuItem(const QString& name) const { return menuItems_.value(name); }
    QMenu* ViewImgPop = nullptr;

    // Help window and local pages.
    THelpForm* HelpForm() const { return helpForm_; }
    void ShowHelpText(const QString& menuName);
    void OpenLocalPage(const QString& relativePath);
    void ShowVersion();

    // Controls, named as in the window's design.
    QWidget* Client = nullptr;
    QWidget* ThumbPnl = nullptr;
    std::array<DibView*, 9> ThumbImg{};  // cells 1..8; [0] is the hidden template
    DibView* NameImg = nullptr;
    DibView* SelImg = nullptr;
    QPushButton *ThumbLeftBtn = nullptr, *ThumbRightBtn = nullptr, *ThumbTopBtn = nullptr,
                *ThumbEndBtn = nullptr;
    DibView* ViewImg = nullptr;
    QWidget *HenshuPnl = nullptr, *HenshuLblPnl = nullptr, *HenshuMigiPnl = nullptr,
            *HenshuShitaPnl = nullptr;
    QLabel* HenshuLbl = nullptr;
    QPushButton *TurnLeftBtn = nullptr, *TurnRightBtn = nullptr, *SaveBtn = nullptr,
                *ZoomUpBtn = nullptr, *ZoomDownBtn = nullptr, *ZoomKaijoBtn = nullptr,
                *AkarusaBtn = nullptr, *SharpBtn = nullptr;
    QCheckBox* WideChk = nullptr;
    QLabel *WideLbl = nullptr, *JoutaiLbl = nullptr, *RitsuLbl = nullptr;
    QWidget *FolderPnl = nullptr, *FolderLblPnl = nullptr, *FolderShitaPnl = nullptr,
            *FolderMigiPnl = nullptr, *SubFolderPnl = nullptr, *SubFolderUePnl = nullptr;
    QLabel *FolderLbl = nullptr, *NarabikaeLbl = nullptr;
    std::array<QRadioButton*, 4> FolderRadio{};
    std::array<QLabel*, 4> FolderLblA{}, FolderLblB{};  // FolderLbl1..3, FolderLbl1B..3B
    std::array<QPushButton*, 4> FolderBtn{};
    QTreeWidget* FolderTree = nullptr;
    QPushButton *ExplorerBtn = nullptr, *OpenBtn = nullptr, *OkiniBtn = nullptr;
    QWidget *ExifPnl = nullptr, *ExifLblPnl = nullptr;
    QLabel *FileNameLbl = nullptr, *ExtNameLbl = nullptr, *HidukeLbl = nullptr, *TimeLbl = nullptr,
           *SizeLbl = nullptr, *FileSizeLbl = nullptr, *CameraLbl = nullptr, *MakerLbl = nullptr,
           *SatsueiLbl = nullptr, *StrobeLbl = nullptr, *SatsueiLbl2 = nullptr;
    QWidget *HistgramPnl = nullptr, *HistgramLblPnl = nullptr, *HistDaiPnl = nullptr;
    DibView *HistgramImg = nullptr, *HistgramImg2 = nullptr;
    QLabel* GashitsuModeSLbl = nullptr;
    QWidget* GashitsuPnl = nullptr;
    QLabel *GashitsuModeLbl = nullptr, *KoukaLbl = nullptr, *SharpLbl = nullptr;
    QWidget* SideBouPnl = nullptr;
    QPushButton* DummyBtn = nullptr;

    // Thumbnail strip
    void DrawStrip(int direction, bool refresh);
    void NextPhoto(bool shift, bool keepCursor);
    void PreviousPhoto(bool shift, bool keepCursor);
    void ScrollStripForward(int step);
    void ScrollStripBack(int step);
    void StripToFirst();
    void StripToLast();
    void HighlightCell(int cell);
    void ClearHighlight();
    void TrackHover();
    void OpenCell(int cell);
    // Runs work with the mouse parked on the selection frame, then puts it back.
    void WithCursorOnSelection(const std::function<void()>& work);
    int HoverCell = 0;
    QWidget* HoverControl = nullptr;
    int DragCell = 0;
    bool ThumbDragging = false;
    bool SkipNextCellMove = false;

    // Input handling
    void HandleWheel(QWheelEvent* event);
    void DispatchKey(int key, Qt::KeyboardModifiers modifiers);
    void RefreshThumbnailCommand();
    void RefreshFolderThumbnailsCommand();

    // Photo folders and folder tree
    void SelectPhotoFolder(int n);
    void ShowPhotoFolderTree(int n);
    void RebuildFolderTree(const QString& path);
    void ExpandTreeNode(const QString& path, struct FolderNode* node);
    void SelectTreeFolder(struct FolderNode* node);
    void OpenPhotoByPath(const QString& path);
    void CheckFolderChange();
    void NextFolder();
    void PreviousFolder();
    void FolderRadioClick(int n);
    void FolderBtnClick(int n);
    void OpenBtnClick();
    // The folder menu's results for CurrentFolder: delete it (when empty),
    // or make "新しいフォルダ" inside it (its path, empty on failure).
    bool DeleteTreeFolder();
    QString MakeTreeFolder();
    struct FolderNode* SelectedTreeNode() const;
    QTreeWidgetItem* TreeItemFor(const struct FolderNode* node) const;
    const class FolderTreeModel& FolderTreeNodes() const;
    bool TreeExpandGuard = false;
private:
    void ConnectFolderCommands();
    void CheckFolderRadio(int n);
    void ClearFolderTree();
    void MirrorFolderTree(struct FolderNode* selected);
    void MirrorChildren(QTreeWidgetItem* item, struct FolderNode* node);
    void SelectTreeItem(struct FolderNode* node);
    void GoToFolderStep(const struct FolderStep& step);
    void TreeNodeToggled(QTreeWidgetItem* item);
    void TreeMousePress(class QMouseEvent* event);
    void FolderChangeEvent();
    void NoteOwnFolderChange(const QString& changedFolder);
    bool PhotoFolderUsable() const;
    void GreyStripCells();
    struct FolderFillContext TreeFillContext() const;
    // shared_ptr: its deleter is fixed where the type is complete.
    std::shared_ptr<struct FolderPanelParts> folderParts_;
public:

    // The first window position of a first run, before the window is shown.
    QPoint FirstRunPosition() const { return firstRunPosition_; }

    // Zoom, rotation and adjustment dialogs
    ZoomView Zoom;  // zoomed size, visible window, drag
    void ConnectZoomCommands();
    void RenderZoomCurrent();
    // The keys' commands: 1 (-1) and 2 (+1), B and V (Shift: fine step), N.
    void RotateCommand(int direction);
    void ZoomInCommand(bool shift);
    void ZoomOutCommand(bool shift);
    void EndZoomCommand();
private:
    void Rotate(bool right, CommandOrigin origin);
    void RunZoomCommand(const struct ZoomCommandResult& result);
    void ShowHistogramChart();
    void ViewImgMouseDown(class QMouseEvent* event);
    void ViewImgMouseMove(class QMouseEvent* event);
    void ViewImgEndDrag(class QMouseEvent* event);
    void ViewImgDblClick(class QMouseEvent* event);
    void DirectMagnificationCommand();
    void AkarusaCommand(bool fromButton);
    void SharpCommand(bool fromButton);
    void ApplyAdjustedView(struct AdjustCommandResult result);
    void SizeNiniCommand();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void CreateProgramFolders();
    void LoadOrCreateSettings();
    void BuildControls();
    void BuildStrip();
    void BuildEditPanel();
    void BuildFolderPanel();
    void BuildInfoPanel();
    void BuildHistogramPanel();
    void BuildQualityPanel();
    void BuildMenus();
    void CheckPersistedModes();
    void SetMenuCaptions();
    void EmptyPhotoInfoLabels();
    void FitPositionToScreen();
    void FirstActivation();
    void ShowWelcome();
    void FillViewGrey();
    void RefreshFolderLabels();
    void RedrawDisplayedPhoto();
    void ShowFirstPhotoFolder();
    void RefreshSortIndicator();
    void PlaceLayoutPanels(const WindowLayout::Template& t);
    void ResetLabelsForClass(WindowLayout::LayoutClass layoutClass);

    // Menu commands available so far.
    void SizeMenuClick(int windowSizeMode);
    void ConnectMenuCommands();
    void ConnectDisplayCommands();
    void ConnectStripCommands();
    void StartStripRepeat(QPushButton* button, int direction, std::function<bool()> step);
    void CellMouseEvent(int cell, QMouseEvent* event);
    QPoint cellPressPos_;
    class QTimer* repeatTimer_ = nullptr;
    std::function<bool()> repeatStep_;
    void ApplySortResult(const struct SortCommandResult& result);
    void ApplyModeResult(const struct ModeCommandResult& result);
    void ApplyAdjustResult(const struct AdjustCommandResult& result);
    void ShowFileNameLabels(const QString& name);
    void HandleMissingBasePhoto(int index, const QString& kvoPath);
    void ShowPhotoInfo(const PhotoInfo& info);
    void RedrawWithHourglass();

    QHash<QString, QAction*> menuItems_;
    THelpForm* helpForm_ = nullptr;
    InstanceLock instanceLock_;
    WindowLayout::LayoutClass layoutClass_ = WindowLayout::LayoutClass::C800;
    QPoint firstRunPosition_;
    bool otherInstance_ = false;
    bool shown_ = false;
    bool painted_ = false;
    bool closing_ = false;
    bool settingsWriteFailed_ = false;
};
