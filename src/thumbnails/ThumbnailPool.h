#pragma once
// Worker threads that make thumbnails (one per core). The strip hands over
// its wish list in order of need: the cells in view first, then the pages
// around them. A new list replaces the old one: what is still queued and no
// longer wished for is dropped, so a page turned before its thumbnails are
// done stops costing time. A thumbnail already being made is finished (its
// cache file is good either way) and handed back.
//
// Results come back on the thread that owns the pool, through its event
// loop, one at a time as each thumbnail is ready.

#include "platform/Dib.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ThumbnailJob {
    int Index = 0;             // the photo-list entry it is for
    ThumbnailRequest Request;  // Request.PhotoPath names the photo
};

struct ThumbnailResult {
    ThumbnailJob Job;
    ThumbnailOutcome Outcome;
    Dib Thumbnail;  // 80x60 when Outcome.Produced
};

class ThumbnailPool : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(ThumbnailResult& result)>;

    // threads 0: one per core.
    explicit ThumbnailPool(Receiver receiver, int threads = 0, QObject* parent = nullptr);
    ~ThumbnailPool() override;  // finishes the thumbnails in hand, drops the rest

    // The new wish list, most needed first. A photo already being made is
    // not queued again.
    void Replace(std::vector<ThumbnailJob> jobs);
    void Cancel() { Replace({}); }

    // Nothing queued, nothing being made, every result handed back.
    bool Idle() const;
    int ThreadCount() const { return int(workers_.size()); }
    // How many thumbnails the workers have made since the pool started.
    int MadeCount() const;

    // Tests: while held, the workers take no new job.
    void Hold(bool held);

private:
    Q_INVOKABLE void HandBack();  // on the owner's thread
    void Work();
    bool BeingMade(const QString& path) const;  // under lock_

    Receiver receiver_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<ThumbnailJob> queue_;
    std::vector<QString> inHand_;  // paths being made
    int made_ = 0;
    std::deque<ThumbnailResult> done_;  // made, not yet handed back
    bool held_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
