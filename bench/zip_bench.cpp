// Listing an archive folder of 1,000 photos against libzip's own listing of
// the same archive (open, read every name, close), and opening a 12 MP
// member photo (extract below the temporary folder, decode, delete) against
// libzip extracting it to a file and the JPEG decoder reading that. Each
// reads the archive afresh, as the viewer does. Prints the ratios; targets
// 2x and 1.3x or less.

#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "folders/ArchiveFolders.h"
#include "support/PhotoFixtures.h"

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
constexpr int Rounds = 7;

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

// The plain way: libzip writes the member to a file, the decoder reads it.
bool libzipOpenPhoto(const QByteArray& archivePath, const char* member, const QString& scratch, Dib& out)
{
    int error = 0;
    zip_t* archive = zip_open(archivePath.constData(), ZIP_RDONLY, &error);
    if (!archive) return false;
    zip_file_t* file = zip_fopen(archive, member, 0);
    QFile target(scratch);
    bool ok = file && target.open(QIODevice::WriteOnly);
    static char buffer[1 << 16];
    for (zip_int64_t got; ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0;) ok = target.write(buffer, got) == got;
    if (file) zip_fclose(file);
    zip_discard(archive);
    target.close();
    ok = ok && JpegCodec::Decode(scratch, out);
    QFile::remove(scratch);
    return ok;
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

    // A 12 MP photo in a second archive, stored as cameras' JPEGs mostly are.
    const QString jpeg = dir.filePath("big.jpg");
    if (!JpegCodec::EncodeToFile(jpeg, SyntheticPhoto(4000, 3000), 90)) return 1;
    const QString photoZip = dir.filePath("photo.zip");
    {
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(photoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* source = archive ? zip_source_file(archive, QFile::encodeName(jpeg).constData(), 0, -1) : nullptr;
        if (!source || zip_file_add(archive, "day/IMG_0001.JPG", source, 0) < 0 || zip_close(archive) != 0) return 1;
    }
    Dib photo;
    const QString memberPath = photoZip + QStringLiteral("/day/IMG_0001.JPG");
    const double oursOpen = fastest([&] {
        const MemberFile file(context, memberPath);
        if (!file.Found() || !DecodePhoto(file.Path(), QStringLiteral(".jpg"), photo)) std::abort();
    });
    const QByteArray photoNative = QFile::encodeName(photoZip);
    const double theirsOpen = fastest([&] {
        if (!libzipOpenPhoto(photoNative, "day/IMG_0001.JPG", dir.filePath("plain.jpg"), photo)) std::abort();
    });
    std::printf("opening a 12 MP member photo: ours %.1f ms, libzip + decoder %.1f ms, ratio %.2f (target <= 1.3)\n",
                oursOpen, theirsOpen, oursOpen / theirsOpen);
    return sink == 0;
}
