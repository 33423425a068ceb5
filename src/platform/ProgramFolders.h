#pragma once
// Where the program keeps its own files, and the user's special folders.

#include <QString>

namespace ProgramFolders {

// The executable's folder when it is writable (the portable layout);
// otherwise $XDG_DATA_HOME/Kuvolia. KUVOLIA_PROGRAM_FOLDER overrides both.
QString ResolveProgramFolder();
// The choice itself: executableFolder when a file can be made in it.
QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder);
bool AcceptsNewFiles(const QString& folder);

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
