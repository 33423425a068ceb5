#pragma once
// Where the program keeps its own files, and the user's special folders.

#include <QString>
#include <QStringList>

namespace ProgramFolders {

// The executable's folder when it is writable and not an installed copy's
// (the build folder, a portable unpacked folder); otherwise
// $XDG_DATA_HOME/Kuvolia. KUVOLIA_PROGRAM_FOLDER overrides both.
QString ResolveProgramFolder();
// The choice itself: executableFolder when it is not installed and a file
// can be made in it.
QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder);
bool AcceptsNewFiles(const QString& folder);
// An installed copy: the executable sits in the bin/ of a prefix whose
// share/Kuvolia holds its data, and the folder is not a build folder.
bool IsInstalledFolder(const QString& executableFolder);

// Copies each named file of `from` that `to` lacks: the files an installed
// copy of an earlier version kept beside itself follow it to its new place.
// The originals stay. Returns the names copied.
QStringList AdoptEarlierFiles(const QString& from, const QString& to, const QStringList& names);

// A read-only data file (Kvodat/*.txt, Manual/index.html, ...), found in
// the program folder, beside the executable or in the install prefix's
// share folder. Returns the program-folder path when none exists.
QString FindDataFile(const QString& programFolder, const QString& relativePath);

QString Desktop();
QString Documents();
QString Pictures();
// Start-menu programs: the user's and all users' application entries.
QString UserPrograms();
QString AllUsersPrograms();

// Photo folder 1 of a first run: the pictures folder if it exists, else the
// documents folder if it exists, else the desktop, or the home folder when
// there is no desktop folder either.
QString FirstPhotoFolder(const QString& pictures, const QString& documents, const QString& desktop);

}  // namespace ProgramFolders
