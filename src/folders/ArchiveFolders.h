#pragma once
// ZIP files shown as folders. A folder inside an archive is written like a
// real path (photos/trip.zip/day1, and photos/trip.zip/inner.zip/day2 for an
// archive inside it); inside the archive, member paths use "/" and a member
// folder ends in "/" (the top level is ""). Members are read by extracting
// them into numbered folders below TempFolder (_1, _2, ... one per nesting
// level opened), which the caller deletes afterwards. Nothing is written
// into the archives and nothing about them is kept between operations.

#include <QString>
#include <QStringList>

// Where archive work happens and whether it happens at all.
struct ArchiveContext {
    QString TempFolder;
    bool UnzipAvailable = true;
};

struct ArchiveSplit {
    QString Archive;  // the file that exists
    QString Member;   // the member folder path below it ("day1/"), "" at the top
};
// The existing file a path starts with and the member path below it. Both
// are empty for a real folder and for paths that lead nowhere.
ArchiveSplit SplitArchivePath(const QString& path);

// The message shown when a ".zip" file fails the archive check.
QStringList NotAnArchiveLines(const QString& archive);

// The file names directly inside an archive folder, in archive order
// (empty when the folder cannot be listed).
QStringList ListArchiveFolder(const ArchiveContext& context, const QString& folder);

// What a tree node of an archive folder holds: its sub-folders ("a/",
// several levels as one "a/b/") and the archives directly inside it
// ("inner.zip"). A failed archive check shows the message.
struct ArchiveNodeContents {
    QStringList Children;
    bool InsideArchive = false;  // the node is a folder of an archive, not the archive itself
};
ArchiveNodeContents ListArchiveNode(const ArchiveContext& context, const QString& path);

// Extracts the member a path names (nested archives on the way too): the
// extracted file and the folder to delete afterwards. A companion file
// (.kvo) brings its base photo along into the same folder. A failed archive
// check shows the message.
bool ExtractArchiveMember(const ArchiveContext& context, const QString& path, QString& extracted,
                          QString& extractionFolder);

// Deletes a folder with all it holds, for good and without questions;
// never the root folder. Links inside are removed, not followed.
void DeleteTempTree(const QString& folder);

// An extracted archive member, deleted when it goes out of scope. Path()
// is the path itself when that is a real file.
class MemberFile {
public:
    MemberFile(const ArchiveContext& context, const QString& path);
    ~MemberFile();
    MemberFile(const MemberFile&) = delete;
    MemberFile& operator=(const MemberFile&) = delete;
    bool Found() const { return !path_.isEmpty(); }
    bool Extracted() const { return !extractionFolder_.isEmpty(); }
    const QString& Path() const { return path_; }

private:
    QString path_, extractionFolder_;
};
