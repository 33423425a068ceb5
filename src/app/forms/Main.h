#pragma once
// The main window: it makes the panels and the flows, owns the shared state,
// builds the menus from one table and runs every menu item, key, wheel step
// and panel click through one command map. Each flow registers its commands.

#include "app/CommandMap.h"
#include "app/Effects.h"
#include "app/ViewerState.h"
#include "display/DisplayState.h"
#include "display/PhotoInfo.h"
#include "layout/WindowLayout.h"
#include "platform/InstanceLock.h"

#include <QDate>
#include <QHash>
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
class FileFlow;
class FullScreenFlow;
class KvoFlow;
class PanoramaFlow;
class SlideshowFlow;
class TransferFlow;
class ViewFlow;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const QStringList& arguments);
    ~TMainForm() override;

    ViewerState State;
    DisplayState Display;
    PhotoInfo DisplayedInfo;  // the panel's texts and the Exif block's place in the file
    // The day the program started: the cache is pruned at the first close of a month.
    QDate StartupDate = QDate::currentDate();

    // The panels and the flows.
    TThumbPanel& Strip() const { return *ThumbPnl; }
    TWideThumbForm& WideThumbs() const { return *wideThumbForm_; }
    TFolderPanel& Folders() const { return *FolderPnl; }
    TPhotoView& View() const { return *ViewImg; }
    THenshuPanel& Henshu() const { return *HenshuPnl; }
    TExifPanel& Exif() const { return *ExifPnl; }
    THistgramPanel& Histogram() const { return *HistgramPnl; }
    TGashitsuPanel& Gashitsu() const { return *GashitsuPnl; }
    THelpForm* HelpForm() const { return helpForm_; }
    CommentFlow& Comments() const { return *comments_; }
    ExportFlow& Export() const { return *export_; }
    FavoritesFlow& Favorites() const { return *favorites_; }
    FullScreenFlow& FullScreen() const { return *fullScreen_; }
    KvoFlow& Kvo() const { return *kvo_; }
    PanoramaFlow& Panorama() const { return *panorama_; }
    SlideshowFlow& Slideshow() const { return *slideshow_; }
    ViewFlow& Viewer() const { return *viewer_; }
    WindowLayout::LayoutClass LayoutClass() const { return layoutClass_; }
    // The keyboard focus goes back to the window's hidden button.
    void FocusDummy();

    // Commands: a flow registers its handlers; menu items, keys and buttons
    // run them through the gate.
    void On(CommandId id, std::function<void(const Invocation&)> handler);
    void Run(CommandId id, const Invocation& how = {});
    void Apply(const Effects& effects);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    QAction* MenuItem(const QString& name) const { return menuItems_.value(name); }
    bool Handles(CommandId id) const { return commands_.contains(int(id)); }
    void SyncMenuChecks();
    void SetMenuCaptions();

    // Opening a photo of the list, or one by its path.
    void OpenPhoto(int index);
    void OpenPhotoByPath(const QString& path);
    void ApplyWindowSize();
    void SaveSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // MainForm.cpp: making the window, its layout, start-up and closing.
    void LoadOrCreateSettings();
    void BuildPanels();
    void BuildFlows();
    void ConnectPanels();
    void PlacePanels(const WindowLayout::Template& t);
    // The window moved to a screen of another scale or size, or its scale changed.
    void FollowScreen();
    void FirstActivation();
    void ShowWelcome();
    void HandleWheel(QWheelEvent* event);
    void BuildMenus();  // MainMenus.cpp
    // MainCommands.cpp: the commands of the menus, keys and panels.
    void RegisterCommands();
    void RegisterFavoriteCommands();                 // MainFavorites.cpp
    void RegisterTransferCommands(FileFlow& files);  // MainTransfer.cpp
    void Carry(CommandId id, const Invocation& how, const GateResult& gate);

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
    TWideThumbForm* wideThumbForm_ = nullptr;
    THelpForm* helpForm_ = nullptr;

    QHash<QString, QAction*> menuItems_;
    QHash<int, std::function<void(const Invocation&)>> commands_;
    CommentFlow* comments_ = nullptr;
    ExportFlow* export_ = nullptr;
    FavoritesFlow* favorites_ = nullptr;
    FullScreenFlow* fullScreen_ = nullptr;
    KvoFlow* kvo_ = nullptr;
    PanoramaFlow* panorama_ = nullptr;
    SlideshowFlow* slideshow_ = nullptr;
    TransferFlow* transfer_ = nullptr;
    ViewFlow* viewer_ = nullptr;
    InstanceLock instanceLock_;
    WindowLayout::LayoutClass layoutClass_ = WindowLayout::LayoutClass::C800;
    bool shown_ = false;
    bool painted_ = false;
    int menuBarPixels_ = 0;  // the menu bar font of the wide layouts
    bool settingsWriteFailed_ = false;
};
