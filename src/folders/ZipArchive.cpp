/*
 * Opens a ZIP file read-only through libzip after checking the entry count declared in its end
 * record, decodes each entry's name, marks links and names that would escape, and extracts one
 * file member at a time into a folder. Open must succeed before FindFile or Extract find anything;
 * Close, also run by Open and the destructor, drops the libzip handle and the entry list. The
 * limits from CurrentArchiveLimits are read on each call, so lowering them affects the next Open
 * or Extract.
 */
#include "folders/ZipArchive.h"

#include <QFile>
#include <QStringDecoder>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

ArchiveLimits& CurrentArchiveLimits()
{
    // One shared instance per process, starting from the defaults in ArchiveLimits.
    static ArchiveLimits limits;
    return limits;
}

namespace {

// Little-endian fields of the end-of-directory records.
uint64_t readLe(const unsigned char* p, int bytes)
{
    uint64_t value = 0;
    // Bytes are taken from the highest down, so {0x34, 0x12} with bytes 2 gives 0x1234.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// The entry count the archive's end record declares, read before libzip
// builds its directory (which would take memory for every entry); -1 when
// there is no end record.
int64_t declaredEntryCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const qint64 size = file.size();
    // A file shorter than the window is read whole; the window also takes in the 20 bytes before
    // the end record that the ZIP64 branch reads.
    const qint64 tail = std::min<qint64>(size, 22 + 65535 + 20);
    file.seek(size - tail);
    const QByteArray bytes = file.read(tail);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Scanning backwards finds the record nearest the end first; a file shorter than 22 bytes
    // never enters the loop and gives -1.
    for (qint64 at = bytes.size() - 22; at >= 0; --at) {
        if (std::memcmp(data + at, "PK\5\6", 4) != 0) continue;
        const uint64_t count = readLe(data + at + 10, 2);
        // 0xFFFF in the 2-byte field means the real count sits in the ZIP64 record.
        if (count != 0xFFFF) return int64_t(count);
        // ZIP64: the locator just before points at the larger record.
        if (at < 20 || std::memcmp(data + at - 20, "PK\6\7", 4) != 0) return -1;
        const uint64_t offset = readLe(data + at - 20 + 8, 8);
        unsigned char record[40];
        if (offset > uint64_t(size) || !file.seek(qint64(offset)) || file.read(reinterpret_cast<char*>(record), 40) != 40 ||
            std::memcmp(record, "PK\6\6", 4) != 0)
            return -1;
        // The 8-byte count is clamped so it cannot turn negative as int64_t.
        return int64_t(std::min<uint64_t>(readLe(record + 32, 8), INT64_MAX));
    }
    return -1;
}

bool validUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // On failure text still holds the decoding with replacement characters, which decodeName
    // returns for damaged flagged names.
    text = utf8.decode(bytes);
    return !utf8.hasError();
}

// libzip hands the raw bytes unchanged in strict mode only when the entry
// carries the UTF-8 flag (else it converts from CP437).
QString decodeName(zip* archive, uint64_t index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw) return {};
    const QByteArray bytes(raw);
    QString text;
    if (validUtf8(bytes, text)) return text;
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    // Raw and strict names being equal shows libzip passed the bytes through, so the entry is
    // flagged UTF-8 and is not re-read as CP932.
    if (strict && std::strcmp(strict, raw) == 0) return text;  // flagged UTF-8, damaged
    QStringDecoder cp932("Shift_JIS");
    return cp932.decode(bytes);
}

bool isLink(zip* archive, uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // For Unix-made entries the upper 16 bits of the external attributes hold the file mode.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// "C:" and "C:name" both name a drive where such archives are made.
bool startsWithDrive(const QString& component)
{
    // "C:" and "C:x" match; "1:" does not, as the first character must be a letter.
    return component.size() >= 2 && component[1] == u':' && component[0].isLetter();
}

// Makes the member folders of a file below folder, one level at a time,
// refusing anything on the way that is not a real folder.
bool makeFolders(const QString& folder, const QStringList& components)
{
    QString path = folder;
    // The last component is the file name, so "a/b/c.jpg" makes folder/a and then folder/a/b.
    for (qsizetype i = 0; i + 1 < components.size(); ++i) {
        path += u'/' + components[i];
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
        struct stat info {};
        // lstat does not follow links, so an existing link or file in place of a folder stops the
        // extraction.
        if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    }
    return true;
}

bool copyMember(zip_file_t* member, int out, int64_t limit)
{
    char buffer[1 << 16];
    int64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(member, buffer, sizeof buffer);
        if (got < 0) return false;  // damaged data or a checksum that does not match
        if (got == 0) return true;
        total += got;
        // The running total is checked before writing, so a member whose directory size is missing
        // or wrong still stops at the limit.
        if (total > limit) return false;
        // write may take fewer bytes than asked; the loop resumes at the first unwritten byte.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put <= 0) return false;
            done += put;
        }
    }
}

}  // namespace

bool IsSafeMemberName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')) return false;
    // Archives made on Windows may separate folders with "\".
    const QStringList components = QString(name).replace(u'\\', u'/').split(u'/');
    // Backslashes count as separators here, so "a\..\b" and "C:\x" are both refused.
    if (startsWithDrive(components.first())) return false;
    for (const QString& component : components)
        if (component == u"..") return false;
    return true;
}

ZipArchive::~ZipArchive() { Close(); }

void ZipArchive::Close()
{
    if (zip_) zip_discard(zip_);
    zip_ = nullptr;
    entries_.clear();
}

bool ZipArchive::Open(const QString& path)
{
    Close();
    const int64_t declared = declaredEntryCount(path);
    // Refusing here keeps libzip from building a directory for an oversized archive; readEntries
    // checks the count libzip reports again.
    if (declared < 0 || declared > CurrentArchiveLimits().MaxEntries) return false;
    int error = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip_) return false;
    if (readEntries()) return true;
    Close();
    return false;
}

bool ZipArchive::readEntries()
{
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0 || count > CurrentArchiveLimits().MaxEntries) return false;
    entries_.reserve(size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        ZipEntry entry;
        entry.Index = uint64_t(i);
        entry.Name = decodeName(zip_, entry.Index);
        // Entries whose name cannot be read are dropped, so a ZipEntry's position in entries_ can
        // differ from its Index.
        if (entry.Name.isEmpty()) continue;
        entry.Link = isLink(zip_, entry.Index);
        entry.Unsafe = !IsSafeMemberName(entry.Name);
        entries_.push_back(std::move(entry));
    }
    return true;
}

const ZipEntry* ZipArchive::FindFile(const QString& name) const
{
    const ZipEntry* caseless = nullptr;
    for (const ZipEntry& entry : entries_) {
        if (entry.IsFolder() || entry.Link) continue;
        // An exact match wins even after a caseless one: searching "a.jpg" among "A.JPG" and
        // "a.jpg" returns the second.
        if (entry.Name == name) return &entry;
        if (!caseless && entry.Name.compare(name, Qt::CaseInsensitive) == 0) caseless = &entry;
    }
    return caseless;
}

bool ZipArchive::Extract(const QString& name, const QString& folder, QString& written) const
{
    const ZipEntry* entry = zip_ ? FindFile(name) : nullptr;
    if (!entry || entry->Unsafe) return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, entry->Index, 0, &stat) != 0) return false;
    const int64_t limit = CurrentArchiveLimits().MaxMemberBytes;
    // The size is checked only when libzip reports it; copyMember enforces the same limit while
    // copying.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > uint64_t(limit)) return false;

    const QStringList components = entry->Name.split(u'/');
    if (!makeFolders(folder, components)) return false;
    const QString path = folder + u'/' + entry->Name;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link at the final path, and O_TRUNC overwrites an existing file of that
    // name.
    const int out = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return false;
    zip_file_t* member = zip_fopen_index(zip_, entry->Index, 0);
    bool ok = member && copyMember(member, out, limit);
    // Each close is evaluated before "&& ok", so both handles are always closed and a failure of
    // either marks the extraction failed.
    if (member) ok = zip_fclose(member) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(native.constData());
        return false;
    }
    // written is changed only on success.
    written = path;
    return true;
}
