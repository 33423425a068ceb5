// A camera transfer of 300 photos of 3 MB into date folders (three days)
// against `cp --preserve=timestamps` of the same files into one folder on
// the same disk. Measured twice: the engine alone, and the progress window
// with its timer ticks and worker-thread copies. Prints the ratios; the
// target is 1.3x or less. The flush the main window runs once the progress
// window has closed (every copied byte on the disk before the card may be
// cleared) is timed on its own and is in neither ratio: cp does not wait
// for the disk either. KUVOLIA_BENCH_PHOTOS and KUVOLIA_BENCH_MB change
// the amount.

#include "app/ViewerState.h"
#include "platform/FileMove.h"
#include "transfer/TransferEngine.h"
#include "transfer/forms/Tensou2.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <fcntl.h>
#include <vector>

namespace {

constexpr int Rounds = 3;

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

bool makeCamera(const QString& folder, int photos, int megabytes)
{
    QDir().mkpath(folder);
    QByteArray bytes(megabytes << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
    for (int i = 0; i < photos; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QChar(u'0'));
        QFile f(path);
        bytes[0] = char(i);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
        f.close();
        const time_t day = QDateTime(QDate(2004, 6, 27 + i % 3), QTime(12, 0)).toSecsSinceEpoch();
        const struct timespec times[2] = {{day, 0}, {day, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
    return true;
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int filesBelow(const QString& folder)
{
    int count = 0;
    for (const QString& day : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += int(QDir(folder + "/" + day).entryList(QDir::Files).size());
    return count + int(QDir(folder).entryList(QDir::Files).size());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int photos = envInt("KUVOLIA_BENCH_PHOTOS", 300);
    const int megabytes = envInt("KUVOLIA_BENCH_MB", 3);
    QTemporaryDir work(QDir::currentPath() + "/transfer-bench-XXXXXX");
    const QString camera = work.filePath("card/DCIM/100CANON");
    if (!work.isValid() || !makeCamera(camera, photos, megabytes)) {
        std::fprintf(stderr, "could not make the camera folder\n");
        return 1;
    }
    auto state = std::make_unique<ViewerState>();
    state->TransferMakeDateFolders = 1;
    state->PhotoFolderNo = 0;

    std::vector<double> cp, engine, window, flush;
    for (int round = 0; round < Rounds; ++round) {
        const QString target = work.filePath("pc");
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QStringList args{"--preserve=timestamps"};
        for (const QString& name : QDir(camera).entryList(QDir::Files)) args << camera + "/" + name;
        args << target;
        cp.push_back(timeMs([&] { QProcess::execute("cp", args); }));
        if (filesBelow(target) != photos) return std::fprintf(stderr, "cp copied %d files\n", filesBelow(target)), 1;

        QDir(target).removeRecursively();
        QDir().mkpath(target);
        engine.push_back(timeMs([&] {
            Transfer::Engine e(*state, Transfer::Mode::ToComputer, camera, target);
            e.Start();
            e.RunAll();
        }));
        if (filesBelow(target) != photos) return std::fprintf(stderr, "engine copied %d files\n", filesBelow(target)), 1;

        QDir(target).removeRecursively();
        QDir().mkpath(target);
        window.push_back(timeMs([&] {
            Transfer::Engine e(*state, Transfer::Mode::ToComputer, camera, target);
            TTensou2Form progress(e);
            progress.exec();
        }));
        if (filesBelow(target) != photos) return std::fprintf(stderr, "window copied %d files\n", filesBelow(target)), 1;
        flush.push_back(timeMs([&] { FlushFileSystem(target); }));
    }
    const double base = median(cp);
    std::printf("transfer of %d photos of %d MB into date folders (median of %d)\n", photos, megabytes, Rounds);
    std::printf("  cp --preserve=timestamps  %8.1f ms\n", base);
    std::printf("  engine                    %8.1f ms  ratio %.2f (target <= 1.3)\n", median(engine),
                median(engine) / base);
    std::printf("  progress window           %8.1f ms  ratio %.2f (target <= 1.3)\n", median(window),
                median(window) / base);
    std::printf("  flush after the window    %8.1f ms  (not in the ratios)\n", median(flush));
    return 0;
}
