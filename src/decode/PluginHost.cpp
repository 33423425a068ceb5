/*
 * Finds plug-in files and runs them in separate worker processes, one per lane, talking to each
 * over a Unix socket pair through SpiChannel's framed messages. The constructor spawns the view
 * worker with all candidates and reads its start-up messages. When one plug-in's load crashes or
 * hangs the worker, that plug-in is dropped and the worker is spawned again with the rest. Decode
 * picks the worker by the calling thread's priority and holds its mutex for the whole exchange,
 * restarting a dead or missing worker with the loaded files. A broken exchange ends in Stop, so
 * the next call starts a fresh worker.
 */
#include "decode/PluginHost.h"

#include "decode/DecodeDetail.h"
#include "decode/DecodeStop.h"
#include "decode/SpiChannel.h"
#include "decode/SpiWorker.h"
#include "platform/NativeNames.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace SpiChannel;

// The two given folders come first, then each non-empty colon-separated part, decoded as a file
// name; "a::b" gives a and b. Empty given folders are removed. Repeated folders stay, and
// FindPluginFiles takes their files once.
QStringList PluginFolders(const QString& programFolder, const QString& executableFolder,
                          const QByteArray& spiPathVariable)
{
    QStringList folders{programFolder, executableFolder};
    for (const QByteArray& part : spiPathVariable.split(':'))
        if (!part.isEmpty()) folders << QFile::decodeName(part);
    folders.removeAll(QString());
    return folders;
}

// Duplicates are judged by canonical path, so a link or a folder listed twice yields its file
// once, under the first absolute path met; an entry whose canonical path is empty (such as a
// dangling link) is skipped.
QStringList FindPluginFiles(const QStringList& folders)
{
    QStringList files;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QFileInfoList found = dir.entryInfoList({QStringLiteral("*.spi")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : found) {
            const QString real = file.canonicalFilePath();
            if (real.isEmpty() || seen.contains(real)) continue;
            seen.insert(real);
            files << file.absoluteFilePath();
        }
    }
    return files;
}

PluginHost::PluginHost(QString workerProgram, const QStringList& pluginFiles, Options options)
    : program_(std::move(workerProgram)), options_(options)
{
    Worker& view = workers_[int(Lane::View)];
    QStringList candidates = pluginFiles;
    while (!candidates.isEmpty()) {
        int failedIndex = -1;
        QList<SpiDescription> loaded;
        QList<SpiRefusal> refused;
        // Each pass spawns a fresh view worker with the remaining candidates. On success the
        // worker's loaded descriptions and its own refusals are kept; example: with three files
        // whose second crashes the worker, the next pass starts with the first and third.
        if (Spawn(view, candidates) && ReadStartup(view, candidates, failedIndex, loaded, refused)) {
            plugins_ = loaded;
            refused_ += refused;
            for (const SpiDescription& d : loaded) files_ << d.Path;
            break;
        }
        // An index of -1 means the spawn failed or the worker broke outside any plug-in's load, so
        // leaving one file out cannot help and every remaining candidate is refused.
        if (failedIndex < 0 || failedIndex >= candidates.size()) {
            Stop(view);
            for (const QString& file : candidates)
                refused_ << SpiRefusal{file, QStringLiteral("プラグイン用のプロセスを起動できませんでした")};
            break;
        }
        // That plug-in took the worker down or held it up: the others again.
        const QString why = LoadFailure(view);
        // takeAt also shrinks the list, so the loop makes at most one pass per candidate.
        refused_ << SpiRefusal{candidates.takeAt(failedIndex), why};
    }
    // With nothing loaded no view worker is kept, and Decode fails early on the empty files_.
    if (files_.isEmpty()) Stop(view);
}

// Reads loadTimedOut as the last ReadStartup set it; Stop leaves that flag alone.
QString PluginHost::LoadFailure(Worker& w)
{
    Stop(w);
    return w.loadTimedOut ? QStringLiteral("応答がないため、読み込みを中止しました")
                         : QStringLiteral("読み込み中に異常終了しました");
}

PluginHost::~PluginHost()
{
    for (Worker& w : workers_) Stop(w);
}

namespace {

// The pointers point into the QByteArrays, so the strings must outlive the returned array and stay
// unchanged; the trailing nullptr ends it as argv and envp require.
std::vector<char*> Pointers(std::vector<QByteArray>& strings)
{
    std::vector<char*> pointers;
    for (QByteArray& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// Every GLIBC_TUNABLES entry is extended: "GLIBC_TUNABLES=a=1" becomes
// "GLIBC_TUNABLES=a=1:glibc.malloc.hugetlb=1". Without one, a new entry is appended last.
std::vector<QByteArray> PluginWorkerEnvironment(const char* const* from)
{
    static const QByteArray Tunables = QByteArrayLiteral("GLIBC_TUNABLES=");
    static const QByteArray HugePages = QByteArrayLiteral("glibc.malloc.hugetlb=1");
    std::vector<QByteArray> env;
    bool tuned = false;
    for (const char* const* e = from; *e; ++e) {
        QByteArray entry(*e);
        if (entry.startsWith(Tunables)) {
            // The colon goes in only when the entry already holds a value, so an empty
            // "GLIBC_TUNABLES=" gets the setting alone.
            entry += (entry.size() > Tunables.size() ? ":" : "") + HugePages;
            tuned = true;
        }
        env.push_back(entry);
    }
    if (!tuned) env.push_back(Tunables + HugePages);
    return env;
}

bool PluginHost::Spawn(Worker& w, const QStringList& files)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    // The worker finds its end as descriptor 3; a copy above 3 keeps dup2 a
    // real copy, which is what clears close-on-exec.
    const int childEnd = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
    if (childEnd < 0) {
        ::close(pair[0]);
        return false;
    }
    // argv[0] is also the path given to posix_spawn, which does not search PATH, so program_ must
    // name the file itself.
    std::vector<QByteArray> args{QFile::encodeName(program_)};
    for (const QString& file : files) args.push_back(QFile::encodeName(file));
    std::vector<char*> argv = Pointers(args);
    std::vector<QByteArray> env = PluginWorkerEnvironment(environ);
    std::vector<char*> envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childEnd, 3);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The parent keeps only pair[0] after this; were its copy of the child end left open, a dead
    // worker would never show as end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    if (failed != 0) {
        ::close(pair[0]);
        return false;
    }
    w.pid = pid;
    w.fd = pair[0];
    return true;
}

// The socket is closed first, then the process is killed and reaped, with waitpid retried on EINTR
// so no zombie is left. A pid of 0 means no process, so a worker already reaped elsewhere must
// have its pid cleared before this call.
void PluginHost::Stop(Worker& w)
{
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    if (w.pid > 0) {
        ::kill(w.pid, SIGKILL);
        while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    w.pid = 0;
}

bool PluginHost::ReadStartup(Worker& w, const QStringList& files, int& failedIndex, QList<SpiDescription>& loaded,
                             QList<SpiRefusal>& refused)
{
    // Index of the plug-in the worker announced and has not finished loading; -1 between loads.
    int loading = -1;
    for (;;) {
        Header header;
        QByteArray payload;
        // A fresh deadline per message makes loadTimeoutMs a limit on each step, not on the whole
        // start-up.
        const QDeadlineTimer deadline(options_.loadTimeoutMs);
        if (!Receive(w.fd, header, payload, deadline)) {
            // A malformed Loaded message or an unknown kind returns without touching failedIndex,
            // which the callers set to -1.
            failedIndex = loading;
            w.loadTimedOut = deadline.hasExpired();
            return false;
        }
        switch (header.kind) {
        case Kind::Loading: loading = UnpackInt(payload); break;
        case Kind::Loaded: {
            SpiDescription d;
            if (!UnpackDescription(payload, d)) return false;
            loaded << d;
            loading = -1;
            break;
        }
        case Kind::Skipped: {
            // The payload is a 4-byte index then the UTF-8 reason; an index outside files gives an
            // empty file name.
            const int index = payload.size() >= 4 ? UnpackInt(payload) : -1;
            refused << SpiRefusal{files.value(index), QString::fromUtf8(payload.mid(4))};
            loading = -1;
            break;
        }
        case Kind::Ready: return true;
        default: return false;
        }
    }
}

// The body is two int32 values, width then height, then the rows with the Dib's own stride; length
// counts all of it, so for a height of 50 it must be 8 + stride × 50.
bool PluginHost::ReceivePicture(Worker& w, uint64_t length, Dib& out, QString* error, QDeadlineTimer deadline)
{
    int32_t size[2] = {0, 0};
    if (length < 8 || !ReceiveAll(w.fd, size, sizeof size, deadline)) return false;
    // The worker is checked like any file: a picture beyond the limit or a
    // length that does not match its rows ends the conversation.
    const int64_t pixels = int64_t(size[0]) * size[1];
    if (size[0] <= 0 || size[1] <= 0 || pixels > Dib::MaxPixels || !out.SetSizeToOverwrite(size[0], size[1]))
        return false;
    const uint64_t rows = uint64_t(out.Stride()) * uint64_t(out.Height());
    if (length - 8 != rows) return false;
    if (!ReceiveAll(w.fd, out.Bits(), size_t(rows), deadline)) return false;
    if (error) error->clear();
    return true;
}

bool PluginHost::AwaitAnswer(Worker& w, QDeadlineTimer deadline)
{
    // The plug-in may take long: a decode given up meanwhile ends the wait
    // (and the worker with it) instead of holding its thread to the limit.
    for (;;) {
        if (DecodeStop::Requested()) return false;
        pollfd waitFor{w.fd, POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        // Polling in slices of at most 50 ms lets a stop request end the wait within about that
        // time; a negative remaining time still polls in 50 ms slices.
        const int slice = left < 0 ? 50 : int(std::min<qint64>(left, 50));
        const int ready = ::poll(&waitFor, 1, slice);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
        if (deadline.hasExpired()) return false;
    }
}

PluginHost::Lane PluginHost::LaneOfThisThread()
{
    // Threads at level Background or beyond in ThreadPriority's order use the second worker.
    return ThreadPriority::CurrentLevel() >= ThreadPriority::Background ? Lane::Background : Lane::View;
}

pid_t PluginHost::WorkerPid(Lane lane) const
{
    const Worker& w = workers_[int(lane)];
    // The lock keeps this from reading pid in the middle of a restart.
    std::lock_guard lock(w.mutex);
    return w.pid;
}

bool PluginHost::Decode(const QString& path, Dib& out, QString* error)
{
    Worker& w = workers_[int(LaneOfThisThread())];
    std::lock_guard lock(w.mutex);
    // Clearing first means every failing return leaves out empty.
    out.Clear();
    // stop kills the worker after a broken or late exchange; a failure the worker reports in order
    // keeps it running.
    auto fail = [&](const QString& why, bool stop) {
        if (stop) Stop(w);
        out.Clear();
        if (error) *error = why;
        return false;
    };
    if (files_.isEmpty()) return fail(QStringLiteral("No plug-ins"), false);
    if (DecodeStop::Requested()) return fail(QStringLiteral("Decode given up"), false);
    // A worker that ended since the last picture is replaced first.
    if (w.pid > 0 && ::waitpid(w.pid, nullptr, WNOHANG) == w.pid) {
        w.pid = 0;
        Stop(w);
    }
    if (w.pid == 0) {
        int failedIndex = -1;
        QList<SpiDescription> loaded;
        QList<SpiRefusal> refused;
        // The lists from this restart are dropped: Plugins() and Refused() keep what the
        // constructor found.
        if (!Spawn(w, files_) || !ReadStartup(w, files_, failedIndex, loaded, refused))
            return fail(QStringLiteral("The plug-in worker did not start"), true);
    }
    const bool wholeSensor = DecodeDetail::Current() == DecodeDetail::Level::WholeSensor;
    // With the defaults a whole-sensor decode gets 15000 × 4 = 60000 ms.
    const QDeadlineTimer deadline(options_.decodeTimeoutMs * (wholeSensor ? options_.wholeSensorFactor : 1));
    Header header;
    // The name goes as its bytes: one that is not UTF-8 must reach the worker unchanged.
    const Kind request = wholeSensor ? Kind::DecodeWholeSensor : Kind::Decode;
    if (!Send(w.fd, request, NativeName(path)) || !AwaitAnswer(w, deadline) ||
        !ReceiveHeader(w.fd, header, deadline))
        return fail(QStringLiteral("The plug-in worker stopped or took too long on this file"), true);
    if (header.kind == Kind::Failed) {
        // A failure text is capped at 65536 bytes; a longer length is handled as a broken worker
        // and killed rather than read.
        QByteArray why(qsizetype(std::min<uint64_t>(header.length, 1 << 16)), '\0');
        if (header.length > (1 << 16) || !ReceiveAll(w.fd, why.data(), size_t(why.size()), deadline))
            return fail(QStringLiteral("The plug-in worker broke off"), true);
        return fail(QString::fromUtf8(why), false);
    }
    if (header.kind != Kind::Picture || !ReceivePicture(w, header.length, out, error, deadline))
        return fail(QStringLiteral("The plug-in worker sent no usable picture"), true);
    return true;
}
