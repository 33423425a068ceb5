/*
 * Runs a write callback in a forked child under ptrace and steps it one system-call stop at a
 * time. CountStops runs it to completion to learn how many stops it makes. KillAtStop replays it
 * and sends SIGKILL at a chosen stop. Inspect classifies what is left at the path against the old
 * and new contents. KillEverywhere ties these together: it calls prepare before every run and
 * gathers counts and failure lines in a Sweep.
 */
#include "support/KilledWriter.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KilledWriter {
namespace {

// Forks a traced child that runs write and exits 0 on success; the child is
// left stopped before its first step. -1 on failure.
pid_t StartTracedChild(const std::function<bool()>& write)
{
    // In the child, _exit skips the parent's atexit handlers. Exit code 3 marks a failed
    // PTRACE_TRACEME, which the parent then sees as an exit rather than a stop.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
        ::raise(SIGSTOP);
        ::_exit(write() ? 0 : 1);
    }
    if (child < 0) return -1;
    int status = 0;
    // The child's own SIGSTOP holds it, so the options below are set before write makes any system
    // call.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
    // Stops at system calls are told apart from signal stops by bit 0x80;
    // the child dies with us should a test end early.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr,
                 reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return child;
}

// Lets the child run to its next system-call stop. Returns the stop status,
// or the exit status (WIFEXITED/WIFSIGNALED) when it ended.
int RunToNextStop(pid_t child)
{
    // signal starts at 0, so the first resume drops the SIGSTOP the child is held by instead of
    // delivering it again.
    int signal = 0, status = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t(signal))) != 0)
            return -1;
        if (::waitpid(child, &status, 0) != child) return -1;
        if (!WIFSTOPPED(status)) return status;
        // With TRACESYSGOOD a system-call stop reports SIGTRAP|0x80. Any other stop is a signal
        // meant for the child and is re-sent on the next resume.
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) return status;
        signal = WSTOPSIG(status);  // a signal of the child's own: pass it on
    }
}

bool IsSystemCallStop(int status)
{
    return status != -1 && WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80);
}

}  // namespace

// Each system call gives two stops, entry and exit, so the count is twice the number of calls
// made.
std::optional<int> CountStops(const std::function<bool()>& write)
{
    const pid_t child = StartTracedChild(write);
    if (child < 0) return std::nullopt;
    int stops = 0, status = 0;
    while (IsSystemCallStop(status = RunToNextStop(child))) ++stops;
    if (status == -1) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    // A nonzero exit means write returned false (1) or tracing could not start (3).
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return stops;
}

Kill KillAtStop(const std::function<bool()>& write, int stop)
{
    const pid_t child = StartTracedChild(write);
    if (child < 0) return Kill::NotTraced;
    int status = 0;
    // stop is 0-based, so stop 2 resumes three times and leaves the child held at its third stop.
    for (int reached = 0; reached <= stop; ++reached) {
        status = RunToNextStop(child);
        if (!IsSystemCallStop(status)) break;
    }
    // A child still held at a stop has reached it. The kill then lands with that system call
    // either not yet made or just done.
    if (IsSystemCallStop(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return Kill::Killed;
    }
    if (status == -1) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return Kill::NotTraced;
    }
    // An early exit counts only when write succeeded. A failing run is reported as NotTraced.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Kill::EndedFirst : Kill::NotTraced;
}

Found Inspect(const QString& path, const std::optional<QByteArray>& oldBytes,
              const QByteArray& newBytes)
{
    // A missing file is Old only when there was no old file. If there was one, its loss counts as
    // Torn.
    if (!QFileInfo::exists(path)) return oldBytes ? Found::Torn : Found::Old;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Found::Torn;
    const QByteArray bytes = file.readAll();
    // Old is tested first, so equal old and new bytes would always read as Old. KillEverywhere
    // stops before sweeping in that case.
    if (oldBytes && bytes == *oldBytes) return Found::Old;
    return bytes == newBytes ? Found::New : Found::Torn;
}

Sweep KillEverywhere(const QString& path, const std::function<void()>& prepare,
                     const std::function<bool()>& write)
{
    Sweep sweep;
    auto contents = [&path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    };
    prepare();
    const std::optional<QByteArray> oldBytes = contents();
    // The full run counts the stops, and reading the path right after it gives the new contents.
    const std::optional<int> stops = CountStops(write);
    const std::optional<QByteArray> newBytes = contents();
    if (!stops) {
        sweep.Failures = QStringLiteral("the writer could not be traced (ptrace) or failed\n");
        return sweep;
    }
    if (!newBytes || newBytes == oldBytes) {
        sweep.Failures = QStringLiteral("the write left no new file\n");
        return sweep;
    }
    sweep.Stops = *stops;
    // One prepared run per stop: with 40 stops this forks 40 children, each killed at a different
    // stop.
    for (int stop = 0; stop < *stops; ++stop) {
        prepare();
        const Kill kill = KillAtStop(write, stop);
        if (kill == Kill::NotTraced) {
            sweep.Failures += QStringLiteral("stop %1: the child could not be traced\n").arg(stop);
            continue;
        }
        if (kill == Kill::EndedFirst) {
            ++sweep.EndedFirst;
            // A run that ends before its stop must still leave the complete new file.
            if (Inspect(path, oldBytes, *newBytes) != Found::New)
                sweep.Failures += QStringLiteral("stop %1: ended without the new file\n").arg(stop);
            continue;
        }
        switch (Inspect(path, oldBytes, *newBytes)) {
        case Found::Old: ++sweep.KilledOld; break;
        case Found::New: ++sweep.KilledNew; break;
        case Found::Torn:
            sweep.Failures += QStringLiteral("stop %1: %2 bytes, neither the old nor the new file\n")
                                  .arg(stop).arg(QFileInfo(path).size());
            break;
        }
    }
    return sweep;
}

}  // namespace KilledWriter
