#pragma once
// Which files a camera transfer takes, where each one goes and what the
// progress window says about it.

#include <QString>
#include <QStringList>
#include <ctime>

namespace Transfer {

// Photos always; movies only when asked for. The lower-cased extension is
// cut to four characters, so ".jpeg", ".tiff" and ".mpeg" count too.
bool IsAdmittedName(const QString& name, bool withMovies);
// A camera RAW file's name (DNG, CR2, CR3, NEF, ARW, ORF, RAF, RW2, PEF, SRW…).
bool IsRawName(const QString& name);
bool IsMovieName(const QString& name);

// The transfer's files in a folder, in the order the folder lists them:
// plain files only. Folders, symbolic links (whatever they point at) and
// special files are left out, as are Kvo files and a Mac's "._" companions.
QStringList ListAdmittedFiles(const QString& folder, bool withMovies);

// A file is locked (protected in the camera) when nobody may write it.
bool IsLockedFile(const QString& path);

// "YY-MMDD" of a modification time in local time: 28 June 2004 -> "04-0628".
QString DateFolderNameFromTime(time_t modified);
// The date folder of a file; "00-0000" when it has no readable date.
QString DateFolderName(const QString& path);

// "あと５枚です 「IMG_0001.JPG」を転送": 1..9 left as one full-width digit.
QString CountLine(int remaining, const QString& name);
// The progress bar: 100 with one file left, else 100 - remaining/total rounded.
int ProgressPercent(int remaining, int total);

// The three steps of the window caption, one per caption tick.
QString CaptionStep(int tick);

}  // namespace Transfer
