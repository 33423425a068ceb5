#pragma once
// The decode of the photo being opened, on a worker thread, so that the
// window goes on painting and taking input meanwhile. One open is in
// flight at a time: a newer one replaces it, and the one replaced is told
// to stop (DecodeStop.h); its result is dropped and freed off the window's
// thread. The result comes back on the loader's thread, through the
// function given with the request.

#include "display/OpenSequence.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class PhotoLoader : public QObject {
    Q_OBJECT
public:
    using Arrived = std::function<void(const OpenRequest& request, DecodedPhoto& result)>;

    explicit PhotoLoader(QObject* parent = nullptr);
    ~PhotoLoader() override;  // gives up what is in flight and waits for its thread

    // Replaces the open in flight, if any.
    void Start(OpenRequest request, Arrived arrived);
    // The open in flight is given up: nothing arrives for it.
    void Cancel();
    // Waits for the open in flight and lets it arrive now (for a command
    // that must see the photo that was asked for).
    void Settle();
    bool Pending() const { return current_ != nullptr; }
    // The request in flight; nullptr when none is.
    const OpenRequest* PendingRequest() const;

private:
    struct Job;
    void Run(const std::shared_ptr<Job>& job);
    void Deliver(std::shared_ptr<Job> job);
    void Free(std::shared_ptr<Job> job);

    std::shared_ptr<Job> current_;
    QThreadPool decoders_;
    QThreadPool freeing_;
};
