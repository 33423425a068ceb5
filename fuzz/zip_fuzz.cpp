// libFuzzer target of the ZIP reader: the archive check, the member names
// (UTF-8 or CP932, unsafe paths, links) and the extraction of every member.
// Whatever the archive says, a written file must lie inside the folder it
// was extracted into, and nothing may be written for an unsafe name.
#include "FuzzInput.h"

#include "folders/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool Inside(const QString& folder, const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return !real.isEmpty() && real.startsWith(folder + u'/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile file;
    static QTemporaryDir scratch;
    static const bool limited = [] {
        CurrentArchiveLimits().MaxMemberBytes = 4 << 20;
        CurrentArchiveLimits().MaxEntries = 4000;
        return true;
    }();
    (void)limited;
    const QString folder = QFileInfo(scratch.path()).canonicalFilePath() + QStringLiteral("/x");
    QDir().mkpath(folder);

    ZipArchive archive;
    if (!archive.Open(file.Hold(data, size))) return 0;
    for (const ZipEntry& entry : archive.Entries()) {
        if (entry.Unsafe && IsSafeMemberName(entry.Name)) std::abort();
        if (entry.IsFolder()) continue;
        QString written;
        const bool ok = archive.Extract(entry.Name, folder, written);
        if (ok && (entry.Unsafe || entry.Link || !Inside(folder, written))) std::abort();
    }
    // Nothing may have been written beside the extraction folder.
    if (QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 1)
        std::abort();
    QDir(folder).removeRecursively();
    return 0;
}
