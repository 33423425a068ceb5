#pragma once
// What the uninstaller removes: the files the viewer made for itself in its
// program folder (scratch folder, thumbnail cache, settings file).

#include <QString>

namespace Uninstaller {

// Deletes folder/Temp and folder/Thumbnail with everything in them, and
// the settings files folder/Kuvolia-ini.dat and folder/Kuvolia-opt.dat. Nothing goes to the trash, nothing is reported;
// what cannot be deleted stays. A symbolic link is removed as a link: its
// target is never entered or deleted.
void RemoveViewerFiles(const QString& folder);

// The viewer's program folder, found as the viewer finds it:
// KUVOLIA_PROGRAM_FOLDER, else this executable's folder when writable, else
// $XDG_DATA_HOME/Kuvolia.
QString ProgramFolder();

// Deletes a file, a link or a folder tree without following links.
bool DeleteTree(const QString& path);

}  // namespace Uninstaller
