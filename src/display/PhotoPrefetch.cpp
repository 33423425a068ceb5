/*
 * Decodes and draws ahead, on one worker thread started with the object, the photos named by Want,
 * kept as slots in wish order; Take, from other threads, hands a finished slot's pixels over and
 * passes its caller's old pixels back for freeing. All slot state is guarded by lock_: the worker
 * drops it for each decode, draw or free and finds its slot again by path afterwards, and changed_
 * wakes both sides after each change. A process-wide pointer under its own shared mutex names the
 * prefetch that TakeDecodedAhead and PrefetchAround use.
 */
#include "display/PhotoPrefetch.h"

#include "app/ViewerState.h"
#include "decode/ColourManagement.h"
#include "decode/DecodeStop.h"
#include "decode/DecoderRouting.h"
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "display/CameraOrientation.h"
#include "platform/NativeNames.h"
#include "platform/ThreadPriority.h"

#include <QFileInfo>

#include <algorithm>
#include <shared_mutex>

#include <sys/stat.h>

FileStamp FileStamp::Of(const QString& path)
{
    struct stat info {};
    FileStamp stamp;
    if (::stat(NativeName(path).constData(), &info) != 0) return stamp;
    stamp.Size = int64_t(info.st_size);
    // Seconds and nanoseconds are folded into one count, so a rewrite within the same second still
    // gives another stamp.
    stamp.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.ChangedNs = int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.Inode = uint64_t(info.st_ino);
    // Part of the stamp, so pixels decoded before a colour-setting change no longer match and are
    // not handed out.
    stamp.ColourGeneration = ColourManagement::Generation();
    return stamp;
}

// worker_ is declared last, so the lock, list and flags exist before the thread runs Work.
PhotoPrefetch::PhotoPrefetch(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

PhotoPrefetch::~PhotoPrefetch()
{
    // Unregistered first: SetActivePrefetch takes the lock exclusively, so it waits for any
    // TakeDecodedAhead still inside this object's Take.
    if (ActivePrefetch() == this) SetActivePrefetch(nullptr);
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
        decodeGivenUp_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

PhotoPrefetch::Slot* PhotoPrefetch::Find(const QString& path)
{
    // Abandoned slots are skipped, so a path wanted again while its old slot is still busy gets a
    // new slot beside it.
    for (Slot& slot : slots_)
        if (slot.Wish.Path == path && !slot.Abandoned) return &slot;
    return nullptr;
}

const PhotoPrefetch::Slot* PhotoPrefetch::Find(const QString& path) const
{
    return const_cast<PhotoPrefetch*>(this)->Find(path);
}

int PhotoPrefetch::Holding() const
{
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) {
        return s.State == SlotState::Decoding || s.State == SlotState::Ready;
    }));
}

void PhotoPrefetch::Want(const QStringList& paths, int64_t pixelLimit)
{
    std::vector<PrefetchWish> wishes(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) wishes[size_t(i)].Path = paths[i];
    AheadPlan decodeOnly;
    decodeOnly.FollowExif = false;
    Want(wishes, pixelLimit, decodeOnly);
}

void PhotoPrefetch::Want(const std::vector<PrefetchWish>& wishes, int64_t pixelLimit, const AheadPlan& plan)
{
    // Only the first Held wishes count; rank is a slot's index among them, or wanted.size() when
    // absent: for wanted [B, A], B ranks 0, A 1, any other 2.
    const std::vector<PrefetchWish> wanted(wishes.begin(), wishes.begin() + std::min<size_t>(wishes.size(), Held));
    auto rank = [&](const Slot& slot) {
        const auto it = std::find_if(wanted.begin(), wanted.end(),
                                     [&](const PrefetchWish& w) { return w.Path == slot.Wish.Path; });
        return it - wanted.begin();
    };
    {
        const std::lock_guard guard(lock_);
        pixelLimit_ = pixelLimit;
        const bool replanned = !(plan == plan_);
        plan_ = plan;
        for (Slot& slot : slots_) {
            if (rank(slot) != std::ptrdiff_t(wanted.size())) continue;
            slot.Abandoned = true;
            if (slot.State == SlotState::Decoding) decodeGivenUp_ = true;
        }
        // Freed at once, except one the worker is busy with (it drops it).
        for (Slot& slot : slots_)
            if (slot.Abandoned && !slot.Busy()) Discard(slot);
        // A busy abandoned slot stays listed; the worker erases it when its decode or draw
        // returns.
        std::erase_if(slots_, [](const Slot& s) { return s.Abandoned && !s.Busy(); });
        for (const PrefetchWish& wish : wanted) {
            Slot* slot = Find(wish.Path);
            if (!slot) {
                slots_.emplace_back();
                slots_.back().Wish = wish;
                slots_.back().DrawWanted = plan.Draw;
            } else if (replanned || !(slot->Wish == wish)) {
                // Drawn for another view or other edits: drawn again.
                slot->Wish = wish;
                slot->Photo.Drawn = FitPicture{};
                slot->DrawWanted = plan.Draw;
                // A draw under way compares this count when it returns and drops its now outdated
                // picture.
                ++slot->DrawGeneration;
            }
        }
        // The most wanted is decoded first.
        std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) { return rank(a) < rank(b); });
    }
    changed_.notify_all();
}

bool PhotoPrefetch::Take(const QString& path, AheadPhoto& out)
{
    std::unique_lock guard(lock_);
    Slot* slot = Find(path);
    if (!slot) return false;
    if (slot->State == SlotState::Queued) {
        std::erase_if(slots_, [&](const Slot& s) { return &s == slot; });
        return false;
    }
    // The slot is looked up again after each wake, since the worker may have erased or moved
    // entries of slots_ while the lock was free.
    changed_.wait(guard, [&] {
        slot = Find(path);
        return !slot || !slot->Busy();
    });
    if (!slot) return false;
    // Fresh only if Ready and the file and colour generation still match what the decode saw; a
    // Failed slot or a changed file gives false and is dropped.
    const bool fresh = slot->State == SlotState::Ready && slot->Stamp == FileStamp::Of(path);
    if (fresh) {
        // Swapped, not moved: the caller's previous pixels land in the slot and leave through
        // Discard below.
        std::swap(out.Pixels, slot->Photo.Pixels);
        out.Orientation = slot->Photo.Orientation;
        out.Mirrored = slot->Photo.Mirrored;
        out.Drawn = std::move(slot->Photo.Drawn);
    }
    // Taken or stale: either way this slot's pixels (now the caller's old
    // picture when taken) are not wanted again.
    Discard(*slot);
    std::erase_if(slots_, [&](const Slot& s) { return &s == slot; });
    changed_.notify_all();
    return fresh;
}

bool PhotoPrefetch::Take(const QString& path, Dib& out)
{
    AheadPhoto photo;
    // The caller's pixels ride through the AheadPhoto overload: when taken, out ends with the
    // prefetched pixels and its old ones are discarded; otherwise out is swapped back unchanged.
    std::swap(photo.Pixels, out);
    const bool taken = Take(path, photo);
    std::swap(photo.Pixels, out);
    return taken;
}

void PhotoPrefetch::Discard(Slot& slot)
{
    // While a decode is under way its worker cannot free them before the
    // next photo is in memory too: then they are freed here, at once.
    const bool decoding = std::any_of(slots_.begin(), slots_.end(),
                                      [](const Slot& s) { return s.State == SlotState::Decoding; });
    // With no decode running they go to the worker's unwanted_ list; during a decode they are
    // freed by the assignment below, on the thread calling Want or Take.
    if (!decoding && !slot.Photo.Pixels.IsEmpty()) unwanted_.push_back(std::move(slot.Photo.Pixels));
    slot.Photo = AheadPhoto{};
}

void PhotoPrefetch::Decode(Slot& slot, int64_t pixelLimit, bool followExif)
{
    // The photo view decodes by the same call; a photo above the limit is
    // not held (a JPEG is measured before anything is allocated).
    const QString& path = slot.Wish.Path;
    slot.Stamp = FileStamp::Of(path);
    int width = 0, height = 0;
    const QString extension = PhotoExtension(QFileInfo(path).fileName());
    // Measured before decoding: with a limit of 24,000,000, a 6000x4000 JPEG (24,000,000) is
    // decoded, a 6001x4000 one is not.
    const bool tooBig = FamilyOfExtension(extension) == DecoderFamily::Jpeg &&
                        JpegCodec::ReadSize(path, width, height) &&
                        int64_t(width) * height > pixelLimit;
    Dib& pixels = slot.Photo.Pixels;
    bool decoded = !tooBig && DecodePhoto(path, extension, pixels, InstalledPluginRouting());
    if (decoded && int64_t(pixels.Width()) * pixels.Height() > pixelLimit) decoded = false;
    if (decoded) {
        slot.Photo.Orientation = CameraOrientation::OfPhotoFile(path);
        slot.Photo.Mirrored = CameraOrientation::MirroredFor(slot.Photo.Orientation, followExif);
        if (slot.Photo.Mirrored) CameraOrientation::MirrorHorizontally(pixels);
    }
    // A file written while it was read may be half old, half new.
    if (decoded && !(FileStamp::Of(path) == slot.Stamp)) decoded = false;
    if (!decoded) pixels.Clear();
    // A Failed slot stays listed but neither holds a place nor is decoded again, until Want drops
    // it or Take erases it.
    slot.State = decoded ? SlotState::Ready : SlotState::Failed;
}

PhotoPrefetch::Slot* PhotoPrefetch::NextWork()
{
    for (Slot& slot : slots_) {
        if (slot.Abandoned) continue;
        // Queued slots start only while fewer than Held slots hold pixels or decode, so rank order
        // also decides which wishes wait.
        if (slot.State == SlotState::Queued && Holding() < Held) return &slot;
        if (slot.State == SlotState::Ready && slot.DrawWanted && !slot.Drawing) return &slot;
    }
    return nullptr;
}

void PhotoPrefetch::FreeUnwanted(std::unique_lock<std::mutex>& guard)
{
    std::vector<Dib> freeing;
    freeing.swap(unwanted_);
    guard.unlock();
    // Freed with the lock released, so Want and Take are not held up by the release.
    freeing.clear();
    guard.lock();
}

void PhotoPrefetch::DecodeNext(std::unique_lock<std::mutex>& guard, Slot& next)
{
    // Decoded outside the lock into a slot of its own; the list may change
    // meanwhile, so the slot is found again by its path.
    Slot work;
    work.Wish = next.Wish;
    work.Photo.Pixels = std::move(next.Photo.Pixels);
    // Decoding makes Take wait and counts the slot in Holding while its pixels are out in work.
    next.State = SlotState::Decoding;
    const int64_t limit = pixelLimit_;
    const bool followExif = plan_.FollowExif;
    // Cleared while still locked, so a Want after the unlock can still give this decode up.
    decodeGivenUp_ = false;
    guard.unlock();
    {
        const DecodeStop::Scope scope(decodeGivenUp_);
        Decode(work, limit, followExif);
    }
    guard.lock();
    ++decodes_;
    const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        // Matching on Decoding tells this slot from a new Queued one for the same path that Want
        // may have added meanwhile.
        return s.Wish.Path == work.Wish.Path && s.State == SlotState::Decoding;
    });
    if (it == slots_.end()) return;
    if (it->Abandoned) {
        slots_.erase(it);
        return;
    }
    it->Photo = std::move(work.Photo);
    it->Stamp = work.Stamp;
    it->State = work.State;
}

void PhotoPrefetch::DrawNext(std::unique_lock<std::mutex>& guard, Slot& next)
{
    // Drawn outside the lock while the list may change: the pixels leave
    // the slot meanwhile (a take waits) and the slot is found again by its path.
    next.Drawing = true;
    const PrefetchWish wish = next.Wish;
    const AheadPlan plan = plan_;
    // Compared on return: a Want that changes this photo's drawing bumps it, and the picture drawn
    // is then dropped and DrawWanted kept for another draw.
    const int generation = next.DrawGeneration;
    AheadPhoto photo = std::move(next.Photo);
    next.Photo = AheadPhoto{};
    guard.unlock();
    DrawAsOpened(wish, plan, photo);
    guard.lock();
    ++draws_;
    const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.Wish.Path == wish.Path && s.Drawing;
    });
    if (it == slots_.end()) return;
    it->Drawing = false;
    if (it->Abandoned) {
        unwanted_.push_back(std::move(photo.Pixels));
        slots_.erase(it);
        return;
    }
    const bool current = it->DrawGeneration == generation;
    if (!current) photo.Drawn = FitPicture{};
    it->Photo = std::move(photo);
    it->DrawWanted = !current && it->DrawWanted;
}

void PhotoPrefetch::Work()
{
    ThreadPriority::LowerCurrentThread(ThreadPriority::Ahead);
    std::unique_lock guard(lock_);
    for (;;) {
        Slot* next = nullptr;
        changed_.wait(guard, [&] {
            if (stopping_ || !unwanted_.empty()) return true;
            next = NextWork();
            return next != nullptr;
        });
        if (stopping_) return;
        if (!unwanted_.empty()) FreeUnwanted(guard);
        else if (next->State == SlotState::Queued) DecodeNext(guard, *next);
        else DrawNext(guard, *next);
        changed_.notify_all();
    }
}

bool PhotoPrefetch::Ready(const QString& path) const
{
    const std::lock_guard guard(lock_);
    const Slot* slot = Find(path);
    // A slot being drawn has lent out its pixels, so it does not count as ready.
    return slot && slot->State == SlotState::Ready && !slot->Drawing;
}

bool PhotoPrefetch::Drawn(const QString& path) const
{
    const std::lock_guard guard(lock_);
    const Slot* slot = Find(path);
    return slot && !slot->Drawing && slot->Photo.Drawn.Drawn;
}

bool PhotoPrefetch::Idle() const
{
    const std::lock_guard guard(lock_);
    return unwanted_.empty() && std::none_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.Busy() || (s.State == SlotState::Queued && Holding() < Held) ||
               (s.State == SlotState::Ready && s.DrawWanted);
    });
}

int PhotoPrefetch::DecodeCount() const
{
    const std::lock_guard guard(lock_);
    return decodes_;
}

int PhotoPrefetch::DrawCount() const
{
    const std::lock_guard guard(lock_);
    return draws_;
}

int64_t PhotoPrefetch::HeldPixels() const
{
    const std::lock_guard guard(lock_);
    int64_t pixels = 0;
    for (const Slot& slot : slots_) pixels += int64_t(slot.Photo.Pixels.Width()) * slot.Photo.Pixels.Height();
    for (const Dib& freeing : unwanted_) pixels += int64_t(freeing.Width()) * freeing.Height();
    return pixels;
}

namespace {
// The open's worker takes from the prefetch while the window may be
// dropping it: the slot is held shared for the length of a take.
std::shared_mutex& activeLock()
{
    static std::shared_mutex lock;
    return lock;
}
PhotoPrefetch*& activeSlot()
{
    static PhotoPrefetch* active = nullptr;
    return active;
}
}  // namespace

PhotoPrefetch* ActivePrefetch()
{
    const std::shared_lock guard(activeLock());
    return activeSlot();
}

void SetActivePrefetch(PhotoPrefetch* prefetch)
{
    const std::unique_lock guard(activeLock());
    activeSlot() = prefetch;
}

bool TakeDecodedAhead(const QString& path, AheadPhoto& out)
{
    // Held shared across the whole Take, so the pointed-to prefetch cannot be unregistered and
    // destroyed midway.
    const std::shared_lock guard(activeLock());
    return activeSlot() && activeSlot()->Take(path, out);
}

void PrefetchAround(const ViewerState& s, int index)
{
    PhotoPrefetch* prefetch = ActivePrefetch();
    if (!prefetch) return;
    std::vector<PrefetchWish> wishes;
    // In panorama modes the list stays empty, and Want then abandons every held photo.
    if (s.PanoramaMode == 0) {
        const int forward = s.StripDirection == -1 ? -1 : 1;
        // With StripDirection -1 and index 7, wishes go for 6 then 8; entries WishFor gives no
        // path for are left out.
        for (int i : {index + forward, index - forward}) {
            const PrefetchWish wish = WishFor(s, i);
            if (!wish.Path.isEmpty()) wishes.push_back(wish);
        }
    }
    const AheadPlan plan = AheadPlanOf(s);
    prefetch->Want(wishes, s.ZoomPixelLimit, plan);
}
