#pragma once
// One thread that copies the files of a transfer run, one at a time, so the
// window that runs the transfer stays live while a large file or a slow card
// is read. The thread lives for the whole run: starting one per file cost
// more than the copy of a small photo. Each result is handed back on the
// thread of the context object, through its event loop.

#include "transfer/TransferEngine.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace Transfer {

class CopyWorker {
public:
    using Done = std::function<void(const FileCopy&, const FileCopy::Result&)>;

    // done runs on context's thread after each copy, unless context is gone.
    CopyWorker(QObject* context, Done done);
    // Finishes the copy on its way (a file is never left half written), then stops.
    ~CopyWorker();
    CopyWorker(const CopyWorker&) = delete;
    CopyWorker& operator=(const CopyWorker&) = delete;

    // Starts the copy of one file. Only one at a time: the caller waits for
    // its done call before it posts the next.
    void Post(const FileCopy& copy);

private:
    void Loop();
    // The next file is usually posted a few microseconds after a result is
    // handed back: looking for it a short while saves a sleep and a wake-up
    // per file.
    void AwaitNextJobBriefly() const;

    QObject* context_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<FileCopy> job_;
    std::atomic<bool> posted_ = false;  // job_ is set, seen without the lock
    std::atomic<bool> stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace Transfer
