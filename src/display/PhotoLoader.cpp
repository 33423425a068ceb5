#include "display/PhotoLoader.h"

#include "decode/DecodeStop.h"
#include "folders/ArchiveFolders.h"

struct PhotoLoader::Job {
    OpenRequest Request;
    Arrived WhenArrived;
    DecodedPhoto Result;
    std::atomic<bool> Stop = false;
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;  // under Lock
};

namespace {

// Qt hands a job to its pool's thread, and an event to the window's thread,
// under locks of its own that the thread checker cannot see (Qt is not built
// with it): each handoff here passes through this mutex as well, after all
// the sender wrote and before the receiver reads, so the checker sees it.
std::mutex& handoff()
{
    static std::mutex lock;
    return lock;
}
void passHandoff() { const std::lock_guard guard(handoff()); }

void post(QThreadPool& pool, std::function<void()> work)
{
    std::function<void()> job = [work = std::move(work)] {
        passHandoff();
        work();
    };
    passHandoff();
    pool.start(std::move(job));
}

}  // namespace

PhotoLoader::PhotoLoader(QObject* parent) : QObject(parent)
{
    // A decode given up stops within a few rows, but one waiting for a plug-in
    // that another thread holds cannot: newer ones must not queue behind it.
    decoders_.setMaxThreadCount(4);
    freeing_.setMaxThreadCount(1);
}

PhotoLoader::~PhotoLoader()
{
    Cancel();
    decoders_.waitForDone();
    freeing_.waitForDone();
}

void PhotoLoader::Start(OpenRequest request, Arrived arrived)
{
    Cancel();
    auto job = std::make_shared<Job>();
    job->Request = std::move(request);
    job->WhenArrived = std::move(arrived);
    current_ = job;
    post(decoders_, [this, job] { Run(job); });
}

void PhotoLoader::Run(const std::shared_ptr<Job>& job)
{
    if (!job->Stop) {
        const DecodeStop::Scope scope(job->Stop);
        DecodeRequested(job->Request, job->Result);
    }
    {
        const std::lock_guard guard(job->Lock);
        job->Finished = true;
    }
    job->Done.notify_all();
    const std::lock_guard guard(handoff());
    QMetaObject::invokeMethod(
        this,
        [this, job]() mutable {
            passHandoff();
            Deliver(std::move(job));
        },
        Qt::QueuedConnection);
}

void PhotoLoader::Deliver(std::shared_ptr<Job> job)
{
    if (job != current_) return Free(std::move(job));
    current_.reset();
    job->WhenArrived(job->Request, job->Result);
    // The result now holds the picture it replaced on view.
    Free(std::move(job));
}

void PhotoLoader::Free(std::shared_ptr<Job> job)
{
    // Tens of megabytes are handed back to the system in milliseconds: not here.
    post(freeing_, [job = std::move(job)]() mutable { job.reset(); });
}

void PhotoLoader::Cancel()
{
    if (!current_) return;
    current_->Stop = true;
    current_.reset();
}

const OpenRequest* PhotoLoader::PendingRequest() const { return current_ ? &current_->Request : nullptr; }

void PhotoLoader::Settle()
{
    if (!current_) return;
    std::shared_ptr<Job> job = current_;
    {
        std::unique_lock guard(job->Lock);
        job->Done.wait(guard, [&] { return job->Finished; });
    }
    Deliver(std::move(job));  // its queued delivery later finds it no longer current
}
