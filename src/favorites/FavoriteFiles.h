#pragma once
// The three favourites files in the program folder, CP932 with CR LF:
//   OkiniF.dat  favourites folder paths ("a", "a\b"), never decreasing in depth
//   Okini.dat   favourite keys ("a\b\name.jpg", or "name.jpg" in the root)
//   Okini2.dat  the photo path of the key on the same line of Okini.dat
//
// Okini.dat and Okini2.dat must stay line-parallel, and the keys of
// Okini.dat name folders of OkiniF.dat, so a change that touches more than
// one file replaces them together (a change of one goes the same way): each
// is written whole to a ".new" file, a commit mark is made, all are renamed
// into place, and the mark goes. A writer killed after the mark is finished
// by the next load; one killed before it leaves the old files. Pairs found unequal in length all the same
// (hand edits, older writers) keep their common prefix; the unpaired lines
// are saved in a side file and reported once.

#include "platform/TextLines.h"

#include <QString>
#include <QStringList>

namespace FavoriteFiles {

inline const QString FolderFile = QStringLiteral("OkiniF.dat");
inline const QString KeyFile = QStringLiteral("Okini.dat");
inline const QString PathFile = QStringLiteral("Okini2.dat");
inline const QString CommitMark = QStringLiteral("Okini.commit");
inline const QString UnpairedFile = QStringLiteral("Okini-unpaired.txt");

// Keys and paths stay in their files' bytes until they are wanted.
struct Lists {
    QStringList Folders;
    TextLines Keys, Paths;
};

// What loading found besides the lists.
struct LoadReport {
    int UnpairedLines = 0;     // lines beyond the common prefix of keys and paths
    bool UnpairedSaved = false;  // newly written to the side file: say so
};

// Loads the three files (a missing file is an empty list), finishing or
// dropping an interrupted pair write first. Writes nothing else except the
// side file for unpaired lines.
Lists Load(const QString& programFolder, LoadReport* report = nullptr);

// Writes OkiniF.dat whole.
bool SaveFolders(const QString& programFolder, const QStringList& folders);
// Writes Okini.dat alone (renames and moves keep every line in place).
bool SaveKeys(const QString& programFolder, const QStringList& keys);
// Writes Okini2.dat alone (photos moved on disk).
bool SavePaths(const QString& programFolder, const QStringList& paths);
// Replaces Okini.dat and Okini2.dat together (keys and paths of equal length).
bool SavePair(const QString& programFolder, const QStringList& keys, const QStringList& paths);
// Replaces OkiniF.dat and Okini.dat together (a folder renamed with its keys).
bool SaveFoldersAndKeys(const QString& programFolder, const QStringList& folders, const QStringList& keys);

// Finishes a joint write that was cut off after its commit mark, or drops
// one cut off before it. Done by Load and before every write.
void RecoverWrite(const QString& programFolder);

// The message shown once when unpaired lines were set aside.
QStringList UnpairedLinesMessage(int count);

}  // namespace FavoriteFiles
