#pragma once
// One ZIP file opened for reading through libzip: its entries with their
// names decoded, and the extraction of one named member into a folder.
//
// Archives come from anywhere, so nothing in them is trusted:
// - Names are UTF-8 when the entry says so or the bytes are valid UTF-8,
//   else CP932 (Japanese archives made on Windows).
// - A member whose name would leave the extraction folder ("..", a leading
//   "/", a drive letter, backslash paths that climb) is never written.
// - Symbolic-link members are never written or followed.
// - Sizes and entry counts stop at ArchiveLimits, so an archive cannot fill
//   the disk or the memory.

#include <QString>
#include <cstdint>
#include <vector>

struct zip;

struct ArchiveLimits {
    // Largest member written: a 24-bit bitmap of the largest photo we decode.
    int64_t MaxMemberBytes = 600'000'000 + (1 << 20);
    // Entries of one archive; a photo list holds at most 10000 photos.
    int64_t MaxEntries = 100'000;
    // Archives inside archives opened on the way to one member.
    int MaxNesting = 16;
};
// The limits in force (tests lower them).
ArchiveLimits& CurrentArchiveLimits();

struct ZipEntry {
    QString Name;       // decoded, "/" between folders; folders end in "/"
    uint64_t Index = 0; // libzip's index
    bool Link = false;  // a symbolic link: listed nowhere, never extracted
    bool Unsafe = false;// the name leaves the folder it is extracted into
    bool IsFolder() const { return Name.endsWith(u'/'); }
};

// Whether a member name stays inside the folder it is extracted into.
bool IsSafeMemberName(const QString& name);

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The archive check: opens path and reads its directory. False for a
    // file that is not a ZIP, a damaged or truncated one, or one with more
    // entries than the limit.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return zip_ != nullptr; }

    const std::vector<ZipEntry>& Entries() const { return entries_; }
    // The file entry named name (exact, else without regard to case).
    const ZipEntry* FindFile(const QString& name) const;

    // Writes the file member name below folder, keeping its member folders,
    // and gives the written file's path. False (and nothing left behind)
    // when the member is missing, unsafe, a link, too big or damaged.
    bool Extract(const QString& name, const QString& folder, QString& written) const;

private:
    bool readEntries();
    zip* zip_ = nullptr;
    std::vector<ZipEntry> entries_;
};
