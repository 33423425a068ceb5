#pragma once
// The viewer's side of the image plug-ins. Plug-ins are foreign machine code
// that reads untrusted files, so they never run in the viewer: one long-lived
// worker process (KuvoliaSpiHost) loads them and decodes for the viewer,
// handing back finished rows. A plug-in that crashes or hangs costs that
// process only: the photo is a read error, the worker is killed when it
// passes its time limit, and the next request starts a fresh one. The
// viewer checks the picture the worker sends as it checks any file.

#include "decode/SpiLibrary.h"
#include "platform/Dib.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <sys/types.h>
#include <vector>

// The folders searched for plug-ins, in order: the program folder, the
// folder the program itself is installed in (its own plug-ins lie beside
// it) and each folder of KUVOLIA_SPI_PATH (":"-separated). Never the photo
// folders or the working folder.
QStringList PluginFolders(const QString& programFolder, const QString& executableFolder,
                          const QByteArray& spiPathVariable);
// The "*.spi" files of the folders: each folder's in name order, a file met
// twice (by its real path) taken once.
QStringList FindPluginFiles(const QStringList& folders);

// The worker's environment: the given one, with the C library's allocator
// asked to back large blocks with huge pages. A decoded picture is one fresh
// block of tens of megabytes, and faulting it in 4 kB pages costs more than
// a tenth of a JPEG's decode on this kind of machine. Tunables the user set
// stay, first.
std::vector<QByteArray> PluginWorkerEnvironment(const char* const* from);

class PluginHost {
public:
    struct Options {
        int decodeTimeoutMs = 15000;  // one picture, then the worker is killed
        // A RAW's whole sensor (a zoom's request) may take this many times as
        // long: a 24 MP develop takes 4 s here, a 100 MP one four times that.
        int wholeSensorFactor = 4;
        // One plug-in's loading at start: the viewer waits for it, and a
        // plug-in that hangs there would hold up every start.
        int loadTimeoutMs = 2000;
    };

    // Starts the worker and loads the plug-ins in it. A plug-in whose loading
    // takes the worker down is left out and the rest are loaded again.
    PluginHost(QString workerProgram, const QStringList& pluginFiles, Options options);
    PluginHost(QString workerProgram, const QStringList& pluginFiles)
        : PluginHost(std::move(workerProgram), pluginFiles, Options{}) {}
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // The image plug-ins loaded, in load order.
    const QList<SpiDescription>& Plugins() const { return plugins_; }
    // Files found but not loaded, each with the reason.
    const QList<SpiRefusal>& Refused() const { return refused_; }

    // Decodes through the plug-ins. Safe to call from any thread. Threads
    // working in the background (ThreadPriority.h: thumbnails) have a worker
    // process of their own, started at their first call, so that a plug-in
    // stuck on a strip's file holds up no photo the user opens; on each
    // worker, calls wait for each other. A decode given up (DecodeStop.h)
    // stops its worker.
    bool Decode(const QString& path, Dib& out, QString* error = nullptr);

    enum class Lane { View, Background };
    // A worker's process id, 0 when none runs (for tests).
    pid_t WorkerPid(Lane lane = Lane::View) const;

private:
    struct Worker {
        mutable std::mutex mutex;
        pid_t pid = 0;
        int fd = -1;
        bool loadTimedOut = false;  // its last start-up read ran out of time
    };
    static Lane LaneOfThisThread();
    bool Spawn(Worker& w, const QStringList& files);
    void Stop(Worker& w);
    // Reads the start-up messages about `files`; false when the worker died
    // or stopped answering while loading the plug-in at failedIndex (-1: not
    // while loading).
    bool ReadStartup(Worker& w, const QStringList& files, int& failedIndex, QList<SpiDescription>& loaded,
                     QList<SpiRefusal>& refused);
    // Why the worker let the plug-in it was loading down: it hung or it died.
    QString LoadFailure(Worker& w);
    // Waits for the worker's answer; false when time ran out or the decode was given up.
    bool AwaitAnswer(Worker& w, QDeadlineTimer deadline);
    bool ReceivePicture(Worker& w, uint64_t length, Dib& out, QString* error, QDeadlineTimer deadline);

    QString program_;
    QStringList files_;  // what the worker is given at each start
    Options options_;
    QList<SpiDescription> plugins_;
    QList<SpiRefusal> refused_;
    Worker workers_[2];  // by Lane
};
