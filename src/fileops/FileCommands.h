#pragma once
// The commands that change photo files: delete to the trash, rename, and
// forgetting the displayed photo afterwards. What the user sees is asked of
// a FileOpsView, so tests drive the commands on real folders without a window.

#include <QString>
#include <QStringList>

struct ViewerState;

class FileOpsView {
public:
    virtual ~FileOpsView() = default;
    // Comments hidden, histogram cleared, the view grey (black in full screen).
    virtual void BlankView() = 0;
    virtual void DrawStrip(int direction, bool refresh) = 0;
    virtual void OpenPhoto(int index) = 0;
    virtual void ShowFileNameLabels(const QString& name) = 0;
    // The rename dialog: the accepted name as typed, empty when cancelled.
    virtual QString AskNewPhotoName(const QString& name) = 0;
    // Before the displayed photo moves away: the unsaved-edits prompt, which
    // returns the displayed index to keep, or -1 when a save failed and the
    // move is abandoned.
    virtual int AskSaveEditsBeforeMove(int displayedIndex) = 0;
    // A Kvo file on display is renamed through the renumber dialog; 99 asks
    // to rename its base photo.
    virtual int ShowRenumberDialog() = 0;
};

// Where a command came from: a menu item explains itself without a photo,
// a key was already explained by the key map.
enum class FileCommandOrigin { Menu, Key };

// Forgets the displayed photo; with reload, and when the shown folder is the
// photo's, lists the folder again and opens the photo now at CurrentPhoto.
void ClearDisplay(ViewerState& state, FileOpsView& view, bool reload);

// Rebuilds the photo list keeping CurrentPhoto (lowered to PhotoCount when
// the list got shorter) and stores it as the folder's position.
void RelistKeepingPosition(ViewerState& state);

// Del and "この写真をごみ箱へ移動".
void DeleteCommand(ViewerState& state, FileOpsView& view, FileCommandOrigin origin);
QStringList DeleteQuestionLines(const QString& displayedPhoto);

// F2 and "この写真のファイル名を変更".
void RenameCommand(ViewerState& state, FileOpsView& view, FileCommandOrigin origin);

// The rename dialog for the photo `name` in DisplayedFolder and the rename
// that follows; the new name, or empty when nothing was renamed. Also the
// renumber dialog's way to rename a Kvo file's base photo.
QString RenamePhotoDialog(ViewerState& state, FileOpsView& view, const QString& name);
