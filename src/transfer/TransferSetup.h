#pragma once
// What comes before and after a transfer run: the cameras' menu captions,
// the checks before a run starts, the options a date sort forces, and the
// main window brought to the transferred photos afterwards.

#include "folders/FolderLabel.h"
#include "transfer/TransferEngine.h"

#include <QString>
#include <QStringList>

struct Settings;
struct ViewerState;

namespace Transfer {

// Camera n's name, or "デジタルカメラ" + full-width n when it has none.
QString CameraLabel(const Settings& settings, int n);
// "◎" when camera n has a name and its folder is there right now, else "×".
QString CameraMark(const Settings& settings, int n);
QString ToComputerCaption(const Settings& settings, int n);  // camera n -> selected folder
QString ToCameraCaption(const Settings& settings, int n);    // selected folder -> camera n

// Where choosing a camera folder starts: the removable-media folder of the
// user (/media/<user>) when there is one, else the desktop.
QString CameraBrowseStart(const QString& desktopFolder);

// The name a camera gets from its folder: the last path component, or the
// whole path for the root, cut to the name's byte limit.
QString CameraNameFromFolder(const QString& folder);

// The selected folder on one line of the options dialog: the folder
// panel's two lines run together, an empty second line left out.
QString FolderLineText(const QString& folder, int width, const FolderLabelRoles& roles,
                       const TextWidthFunction& textWidth);

// Why a transfer with camera n cannot start (empty: it can).
QStringList StartRefusal(const ViewerState& state, int n, Mode mode);

// The date sort of the selected folder: why it cannot run (empty: it can),
// and the question asked before it does.
QStringList SortRefusal(const ViewerState& state);
QStringList SortQuestion(const QString& currentFolder);

// For the length of a date sort the three transfer options are all on; the
// user's own values come back afterwards, however the run ended.
class ForcedSortOptions {
public:
    explicit ForcedSortOptions(Settings& settings);
    ~ForcedSortOptions();
    ForcedSortOptions(const ForcedSortOptions&) = delete;
    ForcedSortOptions& operator=(const ForcedSortOptions&) = delete;

private:
    Settings& s_;
    uint8_t locked_, movies_, dateFolders_;
};

// What the main window does when the run is over.
class AfterTransferView {
public:
    virtual ~AfterTransferView() = default;
    virtual void ShowPhotoFolderTree(int n) = 0;
    virtual void DrawStrip(int direction, bool refresh) = 0;
    virtual void OpenPhoto(int index) = 0;
};

// Shows the transferred photos: with date folders the folder of the first
// file, else the first file in the selected folder. Nothing happens when no
// file was transferred; false then.
bool ShowTransferred(ViewerState& state, const Engine& engine, AfterTransferView& view);

}  // namespace Transfer
