// Listing an archive folder of 1,000 photos against libzip's own listing of
// the same archive (open, read every name, close). Both read the archive
// afresh each time, as the viewer does. Prints the ratio; target 2x or less.

#include "folders/ArchiveFolders.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <zip.h>

namespace {

constexpr int PhotoCount = 1000;
constexpr int Rounds = 15;

bool makeArchive(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    static const char photo[512] = "\xFF\xD8 a small photo";
    for (int i = 0; i < PhotoCount; ++i) {
        const QByteArray name = QStringLiteral("旅行/IMG_%1.JPG").arg(i, 4, 10, QChar(u'0')).toUtf8();
        zip_source_t* source = zip_source_buffer(archive, photo, sizeof photo, 0);
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) return false;
    }
    return zip_close(archive) == 0;
}

size_t libzipListing(const QByteArray& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_RDONLY, &error);
    if (!archive) std::abort();
    size_t bytes = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) bytes += std::strlen(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW));
    zip_discard(archive);
    return bytes;
}

double fastest(const std::function<void()>& work)
{
    double best = 1e300;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("trip.zip");
    if (!makeArchive(zipPath)) {
        std::fprintf(stderr, "cannot write the archive\n");
        return 1;
    }
    const ArchiveContext context{dir.filePath("Temp"), true};
    const QString folder = zipPath + QStringLiteral("/旅行");
    if (ListArchiveFolder(context, folder).size() != PhotoCount) {
        std::fprintf(stderr, "the listing is wrong\n");
        return 1;
    }
    const QByteArray native = QFile::encodeName(zipPath);
    size_t sink = 0;
    const double ours = fastest([&] { sink += size_t(ListArchiveFolder(context, folder).size()); });
    const double theirs = fastest([&] { sink += libzipListing(native); });
    std::printf("listing a ZIP folder of %d photos: ours %.3f ms, libzip %.3f ms, ratio %.2f (target <= 2)\n",
                PhotoCount, ours, theirs, ours / theirs);
    return sink == 0;
}
