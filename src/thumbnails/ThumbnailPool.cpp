/*
 * Runs worker threads that take thumbnail jobs from a shared queue, make each with MakeThumbnailOf
 * and hand the results back to the pool's own thread. The queue, the paths in hand, the finished
 * results and the flags all sit under lock_, and wake_ wakes the workers. Each result waits in
 * done_ until HandBack passes it to the receiver.
 */
#include "thumbnails/ThumbnailPool.h"

#include "platform/ThreadPriority.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

ThumbnailPool::ThumbnailPool(Receiver receiver, int threads, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver))
{
    // Zero or a negative count means one worker per core Qt reports, and never fewer than one.
    if (threads <= 0) threads = std::max(1, QThread::idealThreadCount());
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

ThumbnailPool::~ThumbnailPool()
{
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
        // Queued jobs are dropped; each worker finishes only the job in hand before join returns.
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

// Expects lock_ to be held by the caller, as Replace does.
bool ThumbnailPool::BeingMade(const QString& path) const
{
    return std::find(inHand_.begin(), inHand_.end(), path) != inHand_.end();
}

void ThumbnailPool::Replace(std::vector<ThumbnailJob> jobs)
{
    {
        const std::lock_guard guard(lock_);
        queue_.clear();
        for (ThumbnailJob& job : jobs)
            if (!BeingMade(job.Request.PhotoPath)) queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool ThumbnailPool::Idle() const
{
    const std::lock_guard guard(lock_);
    return queue_.empty() && inHand_.empty() && done_.empty();
}

int ThumbnailPool::MadeCount() const
{
    const std::lock_guard guard(lock_);
    return made_;
}

void ThumbnailPool::Hold(bool held)
{
    {
        const std::lock_guard guard(lock_);
        held_ = held;
    }
    wake_.notify_all();
}

void ThumbnailPool::Work()
{
    ThreadPriority::LowerCurrentThread(ThreadPriority::Background);
    for (;;) {
        ThumbnailJob job;
        {
            std::unique_lock guard(lock_);
            // While held, workers stay asleep even with jobs queued, until Hold(false) wakes them.
            wake_.wait(guard, [this] { return stopping_ || (!held_ && !queue_.empty()); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            inHand_.push_back(job.Request.PhotoPath);
        }
        ThumbnailResult result;
        result.Job = std::move(job);
        result.Job.Request.ShowBusyCursor = false;  // no cursor from here
        // The archive services belong to the UI thread, so a worker makes no temporary extraction.
        result.Job.Request.MayExtract = false;
        result.Thumbnail.SetSize(ThumbCache::Width, ThumbCache::Height);
        result.Outcome = MakeThumbnailOf(result.Job.Request, result.Thumbnail);
        {
            const std::lock_guard guard(lock_);
            inHand_.erase(std::find(inHand_.begin(), inHand_.end(), result.Job.Request.PhotoPath));
            ++made_;
            done_.push_back(std::move(result));
        }
        // The result itself goes through done_ under our own lock; the
        // owner's event loop is only told to look.
        QMetaObject::invokeMethod(this, "HandBack", Qt::QueuedConnection);
    }
}

void ThumbnailPool::HandBack()
{
    for (;;) {
        ThumbnailResult result;
        {
            const std::lock_guard guard(lock_);
            if (done_.empty()) return;
            result = std::move(done_.front());
            done_.pop_front();
        }
        // Called outside the lock, so the receiver may call Replace again (as a resubmission does)
        // without deadlocking.
        receiver_(result);
    }
}
