#include "thumbnails/ThumbnailFeed.h"

#include "app/ViewerState.h"
#include "decode/DecoderRouting.h"
#include "decode/Decoders.h"
#include "kvo/KvoNames.h"
#include "thumbnails/ThumbCacheWrites.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// Whether a thumbnail made from `request` still shows what the entry would
// be made with now (a rotation or a setting may have changed meanwhile).
bool StillWanted(const ViewerState& s, const PhotoEntry& entry, const ThumbnailRequest& request)
{
    return request.PhotoPath == s.CurrentFolder + u'/' + entry.Name &&
           request.Rotation == entry.ThumbRotation && request.RotationKept == entry.ThumbRotationKept &&
           request.FollowExif == s.FollowExifOrientation && request.GlobalSharpness == s.GlobalSharpness &&
           request.ZoomPixelLimit == s.ZoomPixelLimit;
}

}  // namespace

ThumbnailFeed::ThumbnailFeed(ViewerState& state, QObject* parent) : QObject(parent), s_(state)
{
    SetBackground(true);
}

ThumbnailFeed::~ThumbnailFeed() = default;

void ThumbnailFeed::SetBackground(bool on)
{
    background_ = on;
    if (on && !pool_)
        pool_ = std::make_unique<ThumbnailPool>([this](ThumbnailResult& r) { Receive(r); });
    if (!on) pool_.reset();  // finishes what is in hand; those results are dropped
}

bool ThumbnailFeed::MadeInBackground(int index) const
{
    const QString& name = s_.PhotoList[index].Name;
    if (IsKvoName(name)) return false;
    const QFileInfo file(s_.CurrentFolder + u'/' + name);
    // A small file is quicker made on the spot, unless a plug-in makes it:
    // the plug-ins take turns, and one busy with another photo (a RAW's
    // whole sensor, a slow file) would hold up the window meanwhile.
    const DecoderFamily family = FamilyOfExtension(PhotoExtension(name));
    if (RoutedToPlugins(family, InstalledPluginRouting(), DecoderUse::Thumbnail)) return file.isFile();
    return file.isFile() && file.size() >= SmallFileBytes;
}

bool ThumbnailFeed::Need(int index)
{
    if (index < 1 || index > s_.PhotoCount || s_.PhotoList[index].Name.isEmpty()) return false;
    PhotoEntry& entry = s_.PhotoList[index];
    needed_.push_back(index);
    if (!flushPosted_ && background_) {
        // A draw that ends without Flush (a grey-out) is flushed by the loop.
        flushPosted_ = true;
        QTimer::singleShot(0, this, [this] {
            if (flushPosted_) Flush(direction_);
        });
    }
    if (entry.ThumbLoaded) return true;
    if (!background_ || !MadeInBackground(index)) {
        LoadThumbnail(s_, index);
        return entry.ThumbLoaded;
    }
    std::optional<ThumbnailRequest> request = StartLoadingThumbnail(s_, index);
    if (!request) return entry.ThumbLoaded;  // the cache held it
    viewJobs_.push_back({index, std::move(*request)});
    return false;
}

void ThumbnailFeed::Flush(int direction)
{
    flushPosted_ = false;
    direction_ = direction == -1 ? -1 : 1;
    first_ = 0;
    last_ = -1;
    if (!needed_.empty()) {
        first_ = *std::min_element(needed_.begin(), needed_.end());
        last_ = *std::max_element(needed_.begin(), needed_.end());
    }
    needed_.clear();
    // The strip's eight cells before the wide window's, each entry once.
    std::vector<ThumbnailJob> jobs;
    const int stripFirst = s_.CurrentPhoto - 3 - (s_.StripDirection == -1 ? 1 : 0);
    auto inStrip = [&](const ThumbnailJob& job) {
        return job.Index >= stripFirst && job.Index < stripFirst + 8;
    };
    std::stable_partition(viewJobs_.begin(), viewJobs_.end(), inStrip);
    for (ThumbnailJob& job : viewJobs_) {
        const bool seen = std::any_of(jobs.begin(), jobs.end(),
                                      [&](const ThumbnailJob& j) { return j.Index == job.Index; });
        if (!seen && !s_.PhotoList[job.Index].ThumbLoaded) jobs.push_back(std::move(job));
    }
    viewJobs_.clear();
    WishAround(jobs);
    if (pool_) pool_->Replace(std::move(jobs));
}

bool ThumbnailFeed::Wish(int index, std::vector<ThumbnailJob>& jobs)
{
    if (index < 1 || index > s_.PhotoCount) return false;
    const PhotoEntry& entry = s_.PhotoList[index];
    if (entry.Name.isEmpty() || entry.ThumbLoaded || !MadeInBackground(index)) return false;
    ThumbnailOutcome settled;
    std::optional<ThumbnailRequest> request = StartLoadingThumbnail(s_, index, &settled);
    if (!request) {
        if (index >= first_ && index <= last_) emit loaded(index);  // read from the cache
        return false;
    }
    jobs.push_back({index, std::move(*request)});
    return true;
}

void ThumbnailFeed::WishAround(std::vector<ThumbnailJob>& jobs)
{
    if (last_ < first_) return;
    // The page ahead in the direction of travel, then the one behind.
    const int page = std::max(last_ - first_ + 1, 8);
    for (int side : {direction_, -direction_})
        for (int k = 1; k <= page; ++k) Wish(side == 1 ? last_ + k : first_ - k, jobs);
}

void ThumbnailFeed::Resubmit()
{
    if (!pool_) return;
    std::vector<ThumbnailJob> jobs;
    for (int k = 0; k <= last_ - first_; ++k) Wish(direction_ == 1 ? first_ + k : last_ - k, jobs);
    WishAround(jobs);
    pool_->Replace(std::move(jobs));
}

void ThumbnailFeed::Receive(ThumbnailResult& result)
{
    const int index = result.Job.Index;
    if (index < 1 || index > s_.PhotoCount) return;
    PhotoEntry& entry = s_.PhotoList[index];
    if (entry.ThumbLoaded || !StillWanted(s_, entry, result.Job.Request)) return;
    if (result.Job.Request.CacheEpoch != ThumbCacheEpoch()) {
        // The cache changed while it was made: it may show an old rotation.
        // Everything still wished for is asked again under the new epoch.
        Resubmit();
        return;
    }
    FinishLoadingThumbnail(s_, index, result.Outcome, result.Thumbnail);
    emit loaded(index);
}
