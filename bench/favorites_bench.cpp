// Favourites figures, each a ratio against a plain baseline measured
// alternately in the same run:
//  (a) what opening the favourites window on a folder of 300 favourites
//      with cached thumbnails does besides drawing (the three files loaded,
//      the folder's favourites loaded with their photos' times and sorted,
//      the thumbnails of the largest grid, 79 cells, read from the cache)
//      against plainly reading the bytes of the 300 cache files;
//  (b) loading 100,000 favourite lines across 1,000 folders against plainly
//      reading the three files' bytes; alone, and with what opening the
//      window on one of the folders adds (its 100 favourites found, their
//      photo paths and times read, sorted).
//
//   favorites_bench [rounds]   (default 9)

#include "app/ViewerState.h"
#include "favorites/FavoriteFiles.h"
#include "favorites/FavoriteGrid.h"
#include "favorites/FavoriteStore.h"
#include "favorites/FavoriteThumbs.h"
#include "platform/TextFile.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

qint64 readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().size();
}

void report(const char* what, const std::vector<double>& measured, const std::vector<double>& baseline, double limit)
{
    const double m = Median(measured), b = Median(baseline);
    std::printf("%-52s %8.2f ms vs %8.2f ms  ratio %.2f (limit %.1f)\n", what, m, b, m / b, limit);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    QDir().mkpath(program);
    ViewerState state;
    state.ProgramFolder = program;
    state.ThumbnailFolder = program + "/Thumbnail";

    // (a) 300 favourites in 旅行, their photos elsewhere, thumbnails cached.
    {
        QStringList keys, paths, caches;
        Dib thumbnail(80, 60);
        thumbnail.Fill(90, 120, 150);
        QDir().mkpath(dir.filePath("photos"));
        for (int i = 1; i <= 300; ++i) {
            const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QChar(u'0'));
            keys << QStringLiteral("旅行\\") + name;
            paths << dir.filePath("photos/" + name);
            QFile photo(paths.last());
            photo.open(QIODevice::WriteOnly);
            photo.write("x");
            const QString cache = FavoriteOwnCacheFile(state.ThumbnailFolder, QStringLiteral("旅行"), name);
            QDir().mkpath(cache.left(cache.lastIndexOf(u'/')));
            thumbnail.SaveBmp(cache);
            caches << cache;
        }
        TextFile::WriteLines(program + "/OkiniF.dat", {QStringLiteral("旅行")});
        FavoriteFiles::SavePair(program, keys, paths);
        std::vector<double> opened, baseline;
        qint64 sink = 0;
        for (int r = 0; r < rounds; ++r) {
            baseline.push_back(TimeMs([&] {
                for (const QString& cache : caches) sink += readWhole(cache);
            }));
            opened.push_back(TimeMs([&] {
                FavoriteStore store(program);
                store.Load();
                store.LoadFolder(QStringLiteral("旅行"), 1, 1);
                for (int i = 0; i < FavoriteGrid::MaxCells; ++i)
                    LoadFavoriteThumbnail(state, QStringLiteral("旅行"), store.Entries[size_t(i)]);
                sink += qint64(store.Entries.size());
            }));
        }
        report("window on 300 cached favourites / read 300 caches", opened, baseline, 2.0);
        if (sink == 0) std::printf("(nothing read)\n");
    }

    // (b) 100,000 favourites across 1,000 folders, in CP932, then in UTF-8
    // (one more favourite whose name CP932 cannot hold turns all three).
    for (const bool utf8 : {false, true}) {
        QStringList folders, keys, paths;
        for (int f = 0; f < 1000; ++f) folders << QStringLiteral("フォルダ%1").arg(f);
        for (int i = 0; i < 100'000; ++i) {
            keys << folders[i % 1000] + QStringLiteral("\\写真%1.JPG").arg(i);
            paths << QStringLiteral("/home/user/ピクチャ/2024/写真%1.JPG").arg(i);
        }
        if (utf8) {
            folders << QStringLiteral("Café");
            keys << QStringLiteral("Café\\x.JPG");
            paths << QStringLiteral("/home/user/Café/x.JPG");
        }
        TextFile::WriteLines(program + "/OkiniF.dat", folders);
        FavoriteFiles::SavePair(program, keys, paths);
        std::vector<double> loaded, opened, baseline;
        qint64 sink = 0;
        for (int r = 0; r < rounds; ++r) {
            baseline.push_back(TimeMs([&] {
                for (const char* name : {"/OkiniF.dat", "/Okini.dat", "/Okini2.dat"}) sink += readWhole(program + name);
            }));
            loaded.push_back(TimeMs([&] { sink += FavoriteFiles::Load(program).Keys.size(); }));
            opened.push_back(TimeMs([&] {
                FavoriteStore store(program);
                store.Load();
                store.LoadFolder(folders[r % 1000], 1, 1);
                sink += qint64(store.Entries.size());
            }));
        }
        std::printf("%s\n", utf8 ? "files in UTF-8:" : "files in CP932:");
        report("load 100,000 lines / read the three files", loaded, baseline, 3.0);
        report("the same and one folder's favourites / read", opened, baseline, 3.0);
        if (sink == 0) std::printf("(nothing read)\n");
    }
    return 0;
}
