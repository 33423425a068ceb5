#pragma once
// What the Kvo save and renumber dialogs and the unsaved-edits prompt do to
// the files and the shared state; the dialogs only collect the choices.

#include "kvo/KvoFile.h"

#include <QString>
#include <QStringList>

struct ViewerState;

// KvoSaveHooks plus the strip, which follows the displayed photo's new place.
struct KvoCommandHooks : KvoSaveHooks {
    std::function<void()> RedrawStrip;
};

// The memo's lines joined without separator, cut to 255 CP932 bytes.
QString CommentFromMemo(const QStringList& memoLines);
// The fixed-comment value a save stores: 0 unless fixed; fixed stores the
// current position, or -1 (never shown) while comments are switched off.
int FixedCommentFor(const ViewerState& state, bool fixComment);

// Save under a list row (0 = default file). False when writing failed (the
// error was shown; the dialog stays open).
bool SaveKvoUnderRow(ViewerState& state, int row, const QString& comment, int fixedComment,
                     const KvoCommandHooks& hooks);
// Save under the first number after the listed ones.
// Whether a new number follows the listed ones; after 999 it says that no
// further number can be given, and the caller stops.
bool NewKvoNumberAvailable(int kvoListCount);

bool SaveKvoUnderNewNumber(ViewerState& state, int kvoListCount, const QString& comment,
                           int fixedComment, const KvoCommandHooks& hooks);

// The list entry of the displayed photo: CurrentPhoto and DisplayedIndex point
// at it (PhotoCount + 1 when it is not listed), its folder remembers it.
void RelocateDisplayedPhoto(ViewerState& state);

// Gives the displayed Kvo file the name of another number, carrying its
// thumbnail-cache files along. False when the file could not be renamed
// (reported with the file's name).
bool RenumberKvoFile(ViewerState& state, const QString& targetName, const KvoCommandHooks& hooks);

// The unsaved-edits prompt before the displayed photo is left. Returns the
// index to go on with (it moves when the save rebuilt the list), or -1 when
// the save failed: the caller abandons its action.
int AskSaveEdits(ViewerState& state, int index, const KvoCommandHooks& hooks);

QStringList SelectNumberToSaveLines();
QStringList SelectNumberToRenameLines();
