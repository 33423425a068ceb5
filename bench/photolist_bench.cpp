// Building the photo list of a folder of 10,000 small photos, against the
// least any listing must do: a plain directory listing with a stat of every
// file (name and date orders), and opening every file and reading its first
// 512 bytes (Exif order). Prints the ratios; targets are 3x or less.

#include "folders/PhotoList.h"

#include "../tests/folders/ExifBytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int PhotoCount = 10000;
constexpr int Rounds = 7;

// Small camera-like files: an Exif block with its date a few hundred bytes
// in, then filler; dates and file times spread over the years.
void makeFolder(const QString& folder)
{
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < PhotoCount; ++i) {
        ExifLayout layout;
        layout.padding = 300;
        char date[32];
        std::snprintf(date, sizeof date, "%04u:%02u:%02u %02u:%02u:%02u", 2000 + next() % 25, 1 + next() % 12,
                      1 + next() % 28, next() % 24, next() % 60, next() % 60);
        layout.dateTimeOriginal = QByteArray(date, 19);
        QByteArray bytes = ExifBytes::Jpeg(layout);
        bytes.append(2048 - bytes.size(), '\x55');
        const QString path = folder + QStringLiteral("/IMG_%1_%2.JPG").arg(next() % 1000000, 6, 10, QChar(u'0')).arg(i);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::perror("write");
        f.close();
        const time_t t = time_t(946684800 + next() % 700000000);
        const timeval times[2] = {{t, 0}, {t, 0}};
        ::utimes(QFile::encodeName(path).constData(), times);
    }
}

// The fastest of several runs, in milliseconds.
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

// Calls visit(dirfd, name) for every entry that is not "." or "..".
template <typename Visit>
long walk(const QByteArray& folder, Visit visit)
{
    long total = 0;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return 0;
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.' && (!d->d_name[1] || (d->d_name[1] == '.' && !d->d_name[2]))) continue;
        total += visit(::dirfd(dir), d->d_name);
    }
    ::closedir(dir);
    return total;
}

long listAndStat(const QByteArray& folder)
{
    return walk(folder, [](int fd, const char* name) {
        struct stat info {};
        return ::fstatat(fd, name, &info, 0) == 0 ? long(info.st_mtime & 1) : 0L;
    });
}

long listAndReadHeaders(const QByteArray& folder)
{
    return walk(folder, [](int fd, const char* name) {
        char head[512];
        const int file = ::openat(fd, name, O_RDONLY | O_CLOEXEC);
        if (file < 0) return 0L;
        const long got = long(::read(file, head, sizeof head));
        ::close(file);
        return got;
    });
}

}  // namespace

int main()
{
    QTemporaryDir temp;
    const QString folder = temp.path();
    std::printf("making %d photo files in %s ...\n", PhotoCount, qPrintable(folder));
    makeFolder(folder);
    const QByteArray rawFolder = QFile::encodeName(folder);

    ViewerState state;
    state.CurrentFolder = folder;
    state.PhotoFolderNo = 0;
    long sink = listAndStat(rawFolder) + listAndReadHeaders(rawFolder);  // warm the caches

    const double statMs = fastest([&] { sink += listAndStat(rawFolder); });
    const double readMs = fastest([&] { sink += listAndReadHeaders(rawFolder); });
    auto buildMs = [&](int order) {
        state.SortOrder = uint8_t(order);
        return fastest([&] {
            BuildPhotoList(state);
            sink += state.PhotoCount;
        });
    };
    const double nameMs = buildMs(1);
    const double dateMs = buildMs(2);
    const double exifMs = buildMs(3);
    if (state.PhotoCount != PhotoCount) std::printf("unexpected photo count %d\n", state.PhotoCount);

    std::printf("baseline list + stat       %8.2f ms\n", statMs);
    std::printf("baseline list + read 512 B %8.2f ms\n", readMs);
    std::printf("BuildPhotoList name order  %8.2f ms  ratio %.2f (target <= 3)\n", nameMs, nameMs / statMs);
    std::printf("BuildPhotoList date order  %8.2f ms  ratio %.2f (target <= 3)\n", dateMs, dateMs / statMs);
    std::printf("BuildPhotoList Exif order  %8.2f ms  ratio %.2f (target <= 3)\n", exifMs, exifMs / readMs);
    std::printf("(checksum %ld)\n", sink);
    return 0;
}
