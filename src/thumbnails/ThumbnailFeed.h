#pragma once
// Feeds the strip and the wide thumbnail window with thumbnails made in the
// background. A strip draw asks for each entry in view, in drawing order;
// what the cache holds is shown at once, what must be decoded goes to the
// worker pool, followed by the next and the previous page, and each
// thumbnail is announced the moment it is in its entry, so the cell showing
// it can be painted.
//
// Small files (cheaper to decode than to hand over) that a built-in reader
// takes, companion files and photos inside archives are still made on the
// spot, as the strip is drawn.

#include "thumbnails/ThumbnailPool.h"

#include <QObject>
#include <memory>
#include <vector>

struct ViewerState;

class ThumbnailFeed : public QObject {
    Q_OBJECT
public:
    // Photo files below this size are made on the spot, unless a plug-in
    // reads them.
    static constexpr qint64 SmallFileBytes = 64 * 1024;

    explicit ThumbnailFeed(ViewerState& state, QObject* parent = nullptr);
    ~ThumbnailFeed() override;

    // Off: every thumbnail is made on the spot when its cell is drawn.
    void SetBackground(bool on);
    bool Background() const { return background_; }

    // Entry `index` is in view: true when its thumbnail can be shown now.
    bool Need(int index);
    // The draw is complete: the wish list goes to the workers, the pages
    // around the view (the next one in `direction` first) after the view.
    // Whatever was wished before and is not wished now is dropped.
    void Flush(int direction);

    ThumbnailPool* Pool() const { return pool_.get(); }

signals:
    void loaded(int index);  // a thumbnail made in the background is in its entry

private:
    bool MadeInBackground(int index) const;
    // Adds the job for an entry that is not loaded; false when there is none
    // (the cache held it, or it is not for the background).
    bool Wish(int index, std::vector<ThumbnailJob>& jobs);
    void WishAround(std::vector<ThumbnailJob>& jobs);
    void Resubmit();
    void Receive(ThumbnailResult& result);

    ViewerState& s_;
    std::unique_ptr<ThumbnailPool> pool_;
    bool background_ = true;
    // The draw being collected.
    std::vector<int> needed_;
    std::vector<ThumbnailJob> viewJobs_;
    bool flushPosted_ = false;
    // The last wish: the view and the direction of travel.
    int first_ = 0, last_ = -1, direction_ = 1;
};
