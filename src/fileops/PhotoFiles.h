#pragma once
// The single-file operations behind delete, rename and move: each carries
// the file's thumbnail-cache files (picture and rotation file) along and
// marks the change as the program's own.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct ViewerState;

// The renames done so far, so that a step that fails later can put every
// name back. Undo works from the last rename to the first.
class RenameJournal {
public:
    void Record(const QString& from, const QString& to) { done_.emplace_back(from, to); }
    // False when some name could not be put back (those stay listed).
    bool Undo();
    QStringList Unrestored() const { return unrestored_; }

private:
    std::vector<std::pair<QString, QString>> done_;
    QStringList unrestored_;
};

// Moves one file to the desktop trash; for a photo of photo folder n (> 0)
// its cache files are deleted and their folder removed when left empty.
// False, with nothing changed, when the file could not go to the trash.
bool RecycleFile(ViewerState& state, int folderNo, const QString& path);
// The lines that say a file could not go to the trash.
QStringList RecycleFailedLines(const QString& name);

// Gives the file at oldPath the name newPath (same folder). A file already
// named newPath, whatever its letter case, goes to the trash first (a Kvo
// file replaced by the one that takes its name); photo renames are checked
// before and never get here with an existing target. The cache files of the
// displayed photo folder follow. With report, a failure says so. Every
// rename done is recorded in journal when one is given.
bool RenamePhotoFile(ViewerState& state, const QString& oldPath, const QString& newPath, bool report,
                     RenameJournal* journal = nullptr);
QStringList RenameFailedLines();

// Moves a file to destination (which must not exist), across file systems
// by a checked copy; the cache files go from photo folder n's cache to the
// selected photo folder's. With report, a failure says so. True when the
// file is at destination (its source may have stayed if it could not be
// removed; then the source keeps its cache files too, and with report the
// user is told that both files are there).
bool MoveFileWithCache(ViewerState& state, int folderNo, const QString& source,
                       const QString& destination, bool report);
QStringList MoveFailedLines();
// The lines that say a move became a copy: the source could not be removed.
QStringList SourceKeptLines(const QString& name);
// The cache files of a photo that moved from source to destination: copied
// from photo folder n's cache to the selected photo folder's, the old ones
// deleted when the source file is gone.
void CarryCacheFiles(ViewerState& state, int folderNo, const QString& source, const QString& destination,
                     bool sourceRemoved);
