#pragma once
// Giving a photo a new file name: what the rename dialog accepts, the
// questions asked, and the rename itself with the photo's Kvo files and
// cache files. Either everything gets its new name or nothing does.

#include <QString>
#include <QStringList>

struct ViewerState;

// Why the dialog keeps a typed name from being used; empty when it may be
// used (an empty name is allowed here: it means "nothing to do").
QStringList RejectedNameLines(const QString& typed);

// The typed name completed with the old name's extension when it has no ".".
QString CompletedNewName(const QString& oldName, const QString& typed);

// Whether changing oldName to newName changes the extension enough to ask:
// the first four characters (dot included) differ without regard to case,
// except for ".jpg" and ".jpe" (".jpeg"), which count as the same.
bool ExtensionChangeNeedsQuestion(const QString& oldName, const QString& newName);
QStringList ExtensionQuestionLines(const QString& newName);

// The name of a companion once its photo is called newPhotoName:
// "IMG_1_jpg-003.kvo" of "IMG_1.jpg" becomes "trip_jpg-003.kvo" of "trip.jpg".
QString RenamedKvoName(const QString& kvoName, const QString& newPhotoName);

// Renames the photo `name` of DisplayedFolder to the accepted typed text:
// completes it, asks about an extension change, refuses existing names
// (whatever their case) and names too long for the file system, then
// renames the photo and every Kvo file of it. When a Kvo file cannot be
// renamed, every rename is undone and the user is told. Returns the new
// name, or empty when nothing was renamed.
QString RenamePhotoWithCompanions(ViewerState& state, const QString& name, const QString& typed);
