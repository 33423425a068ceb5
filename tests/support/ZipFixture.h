#pragma once
// ZIP files made by the tests through libzip. Names are given as raw bytes,
// so an archive can hold CP932 names without the UTF-8 flag, the way
// Windows writes them, or names that climb out of their folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>
#include <zip.h>

#include <sys/stat.h>

struct ZipMember {
    QByteArray Name;             // raw bytes; a trailing "/" makes a folder entry
    QByteArray Data;
    bool Link = false;           // a symbolic link whose target is Data
};

// Writes the members to path; true when libzip wrote the archive.
inline bool WriteZip(const QString& path, const std::vector<ZipMember>& members)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    bool ok = true;
    for (const ZipMember& member : members) {
        if (member.Name.endsWith('/')) {
            ok = zip_dir_add(archive, member.Name.constData(), ZIP_FL_ENC_GUESS) >= 0 && ok;
            continue;
        }
        // libzip keeps the buffer until the archive is closed: a copy it frees.
        // An empty member gets no buffer (libzip would not free one of length 0).
        void* copy = nullptr;
        if (!member.Data.isEmpty()) {
            copy = ::malloc(size_t(member.Data.size()));
            ::memcpy(copy, member.Data.constData(), size_t(member.Data.size()));
        }
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(member.Data.size()), copy ? 1 : 0);
        const zip_int64_t index = source ? zip_file_add(archive, member.Name.constData(), source, ZIP_FL_ENC_GUESS) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            ok = false;
            continue;
        }
        if (member.Link)
            ok = zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                  zip_uint32_t(S_IFLNK | 0777) << 16) == 0 && ok;
    }
    return zip_close(archive) == 0 && ok;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bit 11 (names in UTF-8) of the first local header's flags.
inline bool FirstEntryFlaggedUtf8(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    return bytes.size() > 8 && (uchar(bytes[7]) & 0x08) != 0;
}
