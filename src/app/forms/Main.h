#pragma once
// The main window: it makes the panels, owns the shared state, builds the
// menus from one table and runs every menu item, key, wheel step and panel
// click through one command map. Each panel owns its controls.

#include "app/CommandMap.h"
#include "app/Effects.h"
#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/OpenSequence.h"
#include "display/PhotoInfo.h"
#include "display/ZoomCommands.h"
#include "fileops/FileCommands.h"
#include "kvo/KvoSaveCommands.h"
#include "layout/WindowLayout.h"
#include "platform/InstanceLock.h"

#include <QDate>
#include <QHash>
#include <array>
#include <QMainWindow>
#include <functional>

class QMenu;
class QPushButton;
class THelpForm;
class TThumbPanel;
class TWideThumbForm;
class TFolderPanel;
class TPhotoView;
class THenshuPanel;
class TExifPanel;
class THistgramPanel;
class TGashitsuPanel;
class CommentFlow;
class ExportFlow;
class FavoritesFlow;
class PanoramaFlow;
struct RenderResult;
class MainSlideHost;
class TFullGamenForm;
class TransferFlow;

class TMainForm : public QMainWindow, private PhotoOpenView, private FileOpsView {
    Q_OBJECT
public:
    explicit TMainForm(const QStringList& arguments);
    ~TMainForm() override;

    ViewerState State;
    DisplayState Display;
    PhotoInfo DisplayedInfo;  // the panel's texts and the Exif block's place in the file

    // The panels.
    TThumbPanel& Strip() const { return *ThumbPnl; }
    TWideThumbForm& WideThumbs() const { return *wideThumbForm_; }
    TFolderPanel& Folders() const { return *FolderPnl; }
    FavoritesFlow& Favorites() const { return *favorites_; }
    CommentFlow& Comments() const { return *comments_; }
    TPhotoView& View() const { return *ViewImg; }

    // Runs a command through the gate, as its menu item, key or button does.
    void Run(CommandId id, const Invocation& how = {});
    void Apply(const Effects& effects);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    QAction* MenuItem(const QString& name) const { return menuItems_.value(name); }
    bool Handles(CommandId id) const { return commands_.contains(int(id)); }

    // Showing photos.
    void OpenPhoto(int index);
    void OpenPhotoByPath(const QString& path);
    void RedrawDisplayedPhoto();
    void ApplyWindowSize();
    void SaveSettings();
    // The unsaved-edits prompt before the displayed photo is left: the index
    // to go on with, or -1 when a save failed and the caller must stop.
    int AskSaveEdits(int index);
    // The date the program started on: the thumbnail cache is pruned at the
    // first close of a month it names.
    QDate StartupDate = QDate::currentDate();
    THelpForm* HelpForm() const { return helpForm_; }

    // MainSlideshow.cpp: the slideshow dialog and run, and its stop request.
    void SlideshowCommand();
    void StopSlideshow();
    // MainFullScreen.cpp: the photo over the whole screen.
    void OpenFullScreen(bool slideshow);
    TFullGamenForm* FullScreenForm() const { return fullScreen_; }
    // The first window position of a first run, before the window is shown.
    QPoint FirstRunPosition() const { return firstRunPosition_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MainSlideHost;
    friend class TFullGamenForm;
    void RunSlideshowHere();
    // The view the pipeline shows in: the full-screen image while it is open.
    TPhotoView& ActiveView() const;
    // Where a render draws: the slide buffer during a run, else the active view.
    Dib& RenderPicture() const;
    friend class PanoramaFlow;  // two or four photos side by side
    friend class ExportFlow;    // the picture on view saved as JPEG or BMP
    friend class CommentFlow;   // the comment over the view
    // MainForm.cpp: making the window, its layout, start-up and closing.
    void CreateProgramFolders();
    void LoadOrCreateSettings();
    void BuildPanels();
    void ConnectPanels();
    void PlacePanels(const WindowLayout::Template& t);
    void FitMenuBar(int width);
    void FitPositionToScreen();
    void FirstActivation();
    void ShowWelcome();
    void ReportSettingsNotSaved();
    void HandleWheel(QWheelEvent* event);

    // MainMenus.cpp: the menus and their check marks.
    void BuildMenus();
    void SyncMenuChecks();
    void SetMenuCaptions();

    // MainCommands.cpp: what each command does.
    void RegisterCommands();
    void On(CommandId id, std::function<void(const Invocation&)> handler);
    void Carry(CommandId id, const Invocation& how, const GateResult& gate);
    void OnPhotoStep(bool next, const Invocation& how);
    void WithCursorOnSelection(const std::function<void()>& work);
    void OpenCell(int cell);
    void OpenWideThumbs();
    RememberRotationFn RotationMemory();
    void Rotate(bool right, const Invocation& how);
    void ResetAllEditsCommand();
    void HistogramAutoCommand();
    void HistogramClickCommand();
    void AkarusaCommand(const Invocation& how);
    void SharpCommand(const Invocation& how);
    void DirectMagnificationCommand();
    void SizeMenuClick(int windowSizeMode);
    void SizeNiniCommand();
    void RefreshThumbnailCommand();
    void RefreshFolderThumbnailsCommand();
    void ShowHelpText(CommandId id);
    void OpenLocalPage(const QString& relativePath);

    // MainSave.cpp: Kvo files, the unsaved-edits prompt and closing.
    KvoCommandHooks KvoHooks();
    void KvoCommand(const Invocation& how);
    void SaveButtonCommand();
    void KvoSaveCommand();
    void StopSlideshowForClose();


    // MainShow.cpp: the photo on view and the labels around it.
    void RenderCurrent();
    void RenderZoomCurrent();
    void ShowRenderLabels(const RenderResult& labels);
    void RefreshModeLabels();
    void ResetLabelsForClass(WindowLayout::LayoutClass layoutClass);
    void ShowHistogramChart();
    void DrawHistogramNow();
    void ClearHistogramNow();
    void LeavePanorama();
    // MainFiles.cpp: delete, rename and moving photos onto the folder tree.
    void RegisterFileCommands();
    void ConnectFileDrops();
    void DropCellOnTree(int cell, const QPoint& globalPos);
    void DropViewOnTree(const QPoint& globalPos);
    void FolderMenu(const QPoint& anchor);
    int ShowFolderDialog(const QString& folder, bool withButtons, const QPoint& anchor);
    void AppSetCommand();
    // MainFavorites.cpp: the favourites window and adding to it.
    void RegisterFavoriteCommands();
    // MainTransfer.cpp: camera transfer and sorting into date folders.
    void RegisterTransferCommands();
    // FileOpsView
    void BlankView() override;
    void DrawStrip(int direction, bool refresh) override;
    void ShowFileNameLabels(const QString& name) override;
    QString AskNewPhotoName(const QString& name) override;
    int AskSaveEditsBeforeMove(int displayedIndex) override;
    int ShowRenumberDialog() override;

    // PhotoOpenView
    void ShowLoading(const QString& name) override;
    void ClearHistogram() override { ClearHistogramNow(); }
    void ShowInfo(const PhotoInfo& info) override;
    void ShowReadError(const QString& name, bool withMessage) override;
    void Render() override { RedrawDisplayedPhoto(); }
    void RedrawStrip() override;

    QWidget* Client = nullptr;
    QPushButton* DummyBtn = nullptr;  // holds the keyboard focus, never seen
    QWidget* SideBouPnl = nullptr;
    TThumbPanel* ThumbPnl = nullptr;
    TFolderPanel* FolderPnl = nullptr;
    TPhotoView* ViewImg = nullptr;
    THenshuPanel* HenshuPnl = nullptr;
    TExifPanel* ExifPnl = nullptr;
    THistgramPanel* HistgramPnl = nullptr;
    TGashitsuPanel* GashitsuPnl = nullptr;
    QMenu* ViewImgPop = nullptr;

    QHash<QString, QAction*> menuItems_;
    QHash<int, std::function<void(const Invocation&)>> commands_;
    THelpForm* helpForm_ = nullptr;
    TFullGamenForm* fullScreen_ = nullptr;  // while the full-screen view is open
    PanoramaFlow* panorama_ = nullptr;
    ExportFlow* export_ = nullptr;
    CommentFlow* comments_ = nullptr;
    TWideThumbForm* wideThumbForm_ = nullptr;
    FavoritesFlow* favorites_ = nullptr;
    TransferFlow* transfer_ = nullptr;
    InstanceLock instanceLock_;
    WindowLayout::LayoutClass layoutClass_ = WindowLayout::LayoutClass::C800;
    QPoint firstRunPosition_;
    bool shown_ = false;
    bool painted_ = false;
    int menuBarPixels_ = 0;  // the menu bar font of the wide layouts
    bool settingsWriteFailed_ = false;
};
