/*
 * Runs each file copy on one long-lived thread. Post stores a single job under the mutex and wakes
 * Loop, which yields briefly, then waits, runs the copy and queues done with its result to the
 * context's thread. The destructor sets stop_ and joins.
 */
#include "transfer/CopyWorker.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>

namespace Transfer {

CopyWorker::CopyWorker(QObject* context, Done done)
    : context_(context), done_(std::move(done)), thread_([this] { Loop(); })
{
}

CopyWorker::~CopyWorker()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CopyWorker::Post(const FileCopy& copy)
{
    {
        std::lock_guard lock(mutex_);
        // There is one slot only: a job posted before the worker takes the previous one replaces
        // it.
        job_ = copy;
        posted_ = true;
    }
    wake_.notify_one();
}

void CopyWorker::Loop()
{
    for (;;) {
        AwaitNextJobBriefly();
        FileCopy copy;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || job_; });
            if (!job_) return;  // a posted job is copied even when a stop came with it
            copy = *job_;
            job_.reset();
            posted_ = false;
        }
        const FileCopy::Result result = copy.Run();
        // Queued to the context's thread; dropped if the context is destroyed first.
        QMetaObject::invokeMethod(
            context_, [done = done_, copy, result] { done(copy, result); }, Qt::QueuedConnection);
    }
}

void CopyWorker::AwaitNextJobBriefly() const
{
    using Clock = std::chrono::steady_clock;
    // This is a two-millisecond spin; whatever it sees, the wait below still decides.
    const auto until = Clock::now() + std::chrono::milliseconds(2);
    while (!posted_ && !stop_ && Clock::now() < until) std::this_thread::yield();
}

}  // namespace Transfer
