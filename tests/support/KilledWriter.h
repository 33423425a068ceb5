#pragma once
// Killing a writer at every point of its work. The write runs in a child
// process traced with ptrace; the child is stopped at the entry and at the
// exit of each of its system calls, and killed (SIGKILL) at the chosen stop.
// A file's state on disk only changes inside system calls, so stopping at
// each of them in turn reaches every state a killed writer can leave behind.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace KilledWriter {

// Runs write in a child to its end; the number of system-call stops it
// made, or nullopt when the child could not be traced or did not succeed
// (write returns false).
std::optional<int> CountStops(const std::function<bool()>& write);

// Runs write in a child and kills it at stop `stop` (0-based). A run may make
// a few system calls fewer than the counted one (memory the allocator
// already holds), so the child can end before the stop is reached.
enum class Kill { Killed, EndedFirst, NotTraced };
Kill KillAtStop(const std::function<bool()>& write, int stop);

// What a reader finds at path after a killed write: the old contents, the
// new ones, or something else. "missing" counts as old when there was no
// old file (oldBytes nullopt).
enum class Found { Old, New, Torn };
Found Inspect(const QString& path, const std::optional<QByteArray>& oldBytes,
              const QByteArray& newBytes);

// The whole check for one kind of file: prepare() puts the old state in
// place (called before every run), write() replaces the file at path. The
// write is first run to its end to learn the new contents and the number of
// stops, then killed at every stop. Returns the stops at which a reader
// found something other than the old or the new file, as text for a test
// failure; empty when every kill left a whole file.
struct Sweep {
    int Stops = 0;         // system-call stops of one full write
    int KilledOld = 0;     // kills after which the old file was there
    int KilledNew = 0;     // kills after which the new file was there
    int EndedFirst = 0;    // runs that ended before their stop (new file checked)
    QString Failures;      // one line per torn state
};
Sweep KillEverywhere(const QString& path, const std::function<void()>& prepare,
                     const std::function<bool()>& write);

}  // namespace KilledWriter
