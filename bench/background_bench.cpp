// The work moved off the UI thread, each figure a ratio against a baseline
// measured alternately in the same run:
//  (a) first visit of a folder of 24-megapixel photos: the 8 thumbnails of
//      the strip made by the worker pool (one thread per core), until the
//      last one is handed back, against making the same 8 one after another
//      on one thread; the same for the 47 cells of the wide window;
//  (b) stepping to the next photo: taking it from the photo decoded ahead
//      against decoding it on opening, both against a plain libjpeg decode;
//  (c) peak memory while stepping with the photo ahead, against one decoded
//      photo.
// The folder holds `distinct` different photos under 200 names (hard
// links), so disk use stays at a few photos; it is deleted afterwards.
//
//   background_bench [width height rounds distinct]   (default 6000 4000 3 8)

#include "BenchSupport.h"
#include "decode/DecoderRouting.h"
#include "decode/Decoders.h"
#include "display/PhotoPrefetch.h"
#include "thumbnails/ThumbCacheWrites.h"
#include "thumbnails/ThumbnailDecode.h"
#include "thumbnails/ThumbnailPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include <unistd.h>

namespace {

constexpr int FolderSize = 200;

QString nameOf(int i) { return QString("IMG_%1.JPG").arg(i, 4, 10, QChar('0')); }

struct Folder {
    QString photos, cache;
    ThumbnailRequest Request(int i) const
    {
        ThumbnailRequest r;
        r.PhotoPath = photos + "/" + nameOf(i);
        r.CachePath = cache + "/" + nameOf(i) + ".bmp";
        r.ShowBusyCursor = false;
        return r;
    }
    void ForgetCache() const
    {
        QDir(cache).removeRecursively();
        QDir().mkpath(cache);
    }
};

double OneAfterAnother(const Folder& f, int count)
{
    f.ForgetCache();
    Dib thumbnail(80, 60);
    return TimeMs([&] {
        for (int i = 1; i <= count; ++i) MakeThumbnailOf(f.Request(i), thumbnail);
    });
}

double InThePool(const Folder& f, int count)
{
    f.ForgetCache();
    // The owner sleeps in its event loop, as the window's thread does: a
    // loop that polls would take one of the cores from the workers.
    int back = 0;
    QEventLoop loop;
    ThumbnailPool pool([&](ThumbnailResult&) {
        if (++back == count) loop.quit();
    });
    return TimeMs([&] {
        std::vector<ThumbnailJob> jobs;
        for (int i = 1; i <= count; ++i) {
            ThumbnailRequest r = f.Request(i);
            r.CacheEpoch = ThumbCacheEpoch();
            jobs.push_back({i, r});
        }
        pool.Replace(std::move(jobs));
        loop.exec();
    });
}

// The same thumbnails on two bare threads taking every other photo: no queue,
// no hand-back. What the machine itself allows; the pool can only add to it.
double OnBareThreads(const Folder& f, int count)
{
    f.ForgetCache();
    return TimeMs([&] {
        auto half = [&](int first) {
            Dib thumbnail(80, 60);
            for (int i = first; i <= count; i += 2) MakeThumbnailOf(f.Request(i), thumbnail);
        };
        std::thread other(half, 2);
        half(1);
        other.join();
    });
}

// Where one thumbnail's time goes: the scaled decode alone, then the whole
// thumbnail without and with the cache write.
void StageTimes(const Folder& f, int rounds)
{
    std::vector<double> decode, unsaved, saved;
    Dib photo, thumbnail(80, 60);
    int scale = 1;
    for (int r = 0; r < rounds * 4; ++r) {
        const int i = r % 8 + 1;
        decode.push_back(TimeMs([&] {
            DecodeJpegForThumbnail(f.photos + "/" + nameOf(i), 320, 240, photo, scale);
        }));
        ThumbnailRequest request = f.Request(i);
        const QString cachePath = request.CachePath;
        request.CachePath.clear();
        unsaved.push_back(TimeMs([&] { MakeThumbnailOf(request, thumbnail); }));
        request.CachePath = cachePath;
        QFile::remove(cachePath);
        saved.push_back(TimeMs([&] { MakeThumbnailOf(request, thumbnail); }));
    }
    std::printf("    one thumbnail: decode at 1/%d %.1f ms, whole without the cache %.1f ms,"
                " with the cache write %.1f ms (medians)\n",
                scale, Median(decode), Median(unsaved), Median(saved));
}

long PeakKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto [width, height, rounds] = ReadPhotoArgs(argc, argv, 6000, 4000, 3, 0);
    const int distinct = argc > 4 ? std::atoi(argv[4]) : 8;
    QTemporaryDir work;
    Folder f{work.filePath("photos"), work.filePath("cache")};
    QDir().mkpath(f.photos);
    for (int i = 1; i <= distinct; ++i)
        if (!JpegCodec::EncodeToFile(f.photos + "/" + nameOf(i), SyntheticPhoto(width, height, uint32_t(i)), 90))
            return 1;
    for (int i = distinct + 1; i <= FolderSize; ++i)
        if (::link(QFile::encodeName(f.photos + "/" + nameOf((i - 1) % distinct + 1)).constData(),
                   QFile::encodeName(f.photos + "/" + nameOf(i)).constData()) != 0)
            return 1;
    std::printf("%d photos of %dx%d (%d distinct), %d worker threads, %d rounds\n", FolderSize, width,
                height, distinct, QThread::idealThreadCount(), rounds);

    // (c) first, while nothing else has raised the peak.
    {
        PhotoPrefetch prefetch;
        Dib source;
        for (int i = 1; i <= 12; ++i) {
            const QString path = f.photos + "/" + nameOf(i);
            if (!prefetch.Take(path, source)) DecodePhoto(path, ".jpg", source);
            prefetch.Want({f.photos + "/" + nameOf(i + 1), f.photos + "/" + nameOf(i - 1)}, 50'000'000);
            while (!prefetch.Idle()) QThread::msleep(5);
        }
        const long decodedKb = long(width) * height * 3 / 1024;
        const long peak = PeakKb();
        std::printf("(c) peak memory stepping 12 photos ahead: %ld kB = %.2f x one decoded photo"
                    " (ceiling 4 x + 100 MB = %.2f x)\n",
                    peak, double(peak) / decodedKb, (4.0 * decodedKb + 102400) / decodedKb);
    }

    // (a)
    StageTimes(f, rounds);
    for (int count : {8, 47}) {
        std::vector<double> alone, pooled, bare;
        for (int r = 0; r < rounds; ++r) {
            alone.push_back(OneAfterAnother(f, count));
            pooled.push_back(InThePool(f, count));
            bare.push_back(OnBareThreads(f, count));
        }
        for (int r = 0; r < rounds; ++r)
            std::printf("    %2d cells round %d: pool %.0f ms, two bare threads %.0f ms, one after another"
                        " %.0f ms, ratios %.2f and %.2f\n",
                        count, r + 1, pooled[r], bare[r], alone[r], pooled[r] / alone[r], bare[r] / alone[r]);
        std::printf("(a) %2d cells: pool %.0f ms / one after another %.0f ms = %.2f (median; target <= 0.6);"
                    " two bare threads %.2f\n",
                    count, Median(pooled), Median(alone), Median(pooled) / Median(alone),
                    Median(bare) / Median(alone));
    }

    // (b)
    {
        std::vector<unsigned char> plainPixels;
        std::vector<double> plain, onOpening, ahead;
        PhotoPrefetch prefetch;
        Dib source;
        for (int r = 0; r < rounds * 2; ++r) {
            const QString path = f.photos + "/" + nameOf(r % distinct + 1);
            plain.push_back(TimeMs([&] { PlainLibjpegDecode(QFile::encodeName(path).constData(), plainPixels); }));
            onOpening.push_back(TimeMs([&] { DecodePhoto(path, ".jpg", source); }));
            prefetch.Want({path}, 50'000'000);
            while (!prefetch.Ready(path)) QThread::msleep(5);
            ahead.push_back(TimeMs([&] { prefetch.Take(path, source); }));
        }
        std::printf("(b) step: decoded ahead %.2f ms, decoded on opening %.0f ms, plain libjpeg %.0f ms;"
                    " ahead / plain = %.4f (target <= 0.3), on opening / plain = %.2f\n",
                    Median(ahead), Median(onOpening), Median(plain), Median(ahead) / Median(plain),
                    Median(onOpening) / Median(plain));
    }
    return 0;
}
