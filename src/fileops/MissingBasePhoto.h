#pragma once
// A Kvo file whose photo no longer exists: the questions asked, and the two
// ways out, moving its companions beside the photo's new place or moving the
// Kvo file to the trash. The caller asks and marks its own folder change.

#include <QString>
#include <QStringList>

// "Shall I look for the original photo?" with the missing photo's name.
QStringList MissingBasePhotoLines(const QString& basePhotoName);
// Title of the open dialog that picks the photo for the Kvo file kvoName.
QString BasePhotoDialogTitle(const QString& kvoName);
// "Move this Kvo file to the trash?"
QStringList RecycleKvoLines(const QString& kvoName);

// Renames every companion of kvoPath's missing photo (CollectKvoFiles) to sit
// beside the picked photo under its name (RelocatedKvoPath). A companion
// whose target already exists, under any letter case, stays where it is; a
// failed one does not stop the others. Returns the new path of kvoPath's own
// file, or empty when that one did not move.
QString RelocateKvoCompanions(const QString& kvoPath, const QString& pickedPhotoPath);

// Moves the Kvo file to the desktop trash (MoveToTrash); true on success.
bool RecycleKvoFile(const QString& kvoPath);
