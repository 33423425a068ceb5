#pragma once
// The questions asked when a Kvo file is opened whose photo no longer
// exists: point at the photo's new place, or move the Kvo file to the trash.

#include <QString>
#include <QStringList>

// "Shall I look for the original photo?" with the missing photo's name.
QStringList MissingBasePhotoLines(const QString& basePhotoName);
// Title of the open dialog that picks the photo for the Kvo file kvoName.
QString BasePhotoDialogTitle(const QString& kvoName);
// "Move this Kvo file to the trash?"
QStringList RecycleKvoLines(const QString& kvoName);
