#include "display/PhotoPrefetch.h"

#include "app/ViewerState.h"
#include "decode/ColourManagement.h"
#include "decode/DecoderRouting.h"
#include "decode/Decoders.h"
#include "decode/JpegCodec.h"
#include "kvo/KvoNames.h"
#include "platform/NativeNames.h"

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
    stamp.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.ChangedNs = int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.Inode = uint64_t(info.st_ino);
    stamp.ColourGeneration = ColourManagement::Generation();
    return stamp;
}

PhotoPrefetch::PhotoPrefetch(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

PhotoPrefetch::~PhotoPrefetch()
{
    if (ActivePrefetch() == this) SetActivePrefetch(nullptr);
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

PhotoPrefetch::Slot* PhotoPrefetch::Find(const QString& path)
{
    for (Slot& slot : slots_)
        if (slot.Path == path && !slot.Abandoned) return &slot;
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
    const QStringList wanted = paths.mid(0, Held);
    {
        const std::lock_guard guard(lock_);
        pixelLimit_ = pixelLimit;
        for (Slot& slot : slots_)
            if (!wanted.contains(slot.Path)) slot.Abandoned = true;
        // Freed at once, except a decode under way (its worker drops it).
        for (Slot& slot : slots_)
            if (slot.Abandoned && slot.State != SlotState::Decoding) Discard(slot);
        std::erase_if(slots_, [](const Slot& s) { return s.Abandoned && s.State != SlotState::Decoding; });
        for (const QString& path : wanted)
            if (!Find(path)) slots_.push_back(SlotFor(path));
        // The most wanted is decoded first.
        std::stable_sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
            return wanted.indexOf(a.Path) < wanted.indexOf(b.Path);
        });
    }
    changed_.notify_all();
}

bool PhotoPrefetch::Take(const QString& path, Dib& out)
{
    std::unique_lock guard(lock_);
    Slot* slot = Find(path);
    if (!slot) return false;
    if (slot->State == SlotState::Queued) {
        std::erase_if(slots_, [&](const Slot& s) { return &s == slot; });
        return false;
    }
    changed_.wait(guard, [&] {
        slot = Find(path);
        return !slot || slot->State != SlotState::Decoding;
    });
    if (!slot) return false;
    const bool fresh = slot->State == SlotState::Ready && slot->Stamp == FileStamp::Of(path);
    if (fresh) std::swap(out, slot->Pixels);
    // Taken or stale: either way this slot's pixels (now the caller's old
    // picture when taken) are not wanted again.
    Discard(*slot);
    std::erase_if(slots_, [&](const Slot& s) { return &s == slot; });
    changed_.notify_all();
    return fresh;
}

void PhotoPrefetch::Discard(Slot& slot)
{
    // While a decode is under way its worker cannot free them before the
    // next photo is in memory too: then they are freed here, at once.
    const bool decoding = std::any_of(slots_.begin(), slots_.end(),
                                      [](const Slot& s) { return s.State == SlotState::Decoding; });
    if (!decoding && !slot.Pixels.IsEmpty()) unwanted_.push_back(std::move(slot.Pixels));
    slot.Pixels = Dib();
}

void PhotoPrefetch::Decode(Slot& slot, const QString& path, int64_t pixelLimit)
{
    // The photo view decodes by the same call; a photo above the limit is
    // not held (a JPEG is measured before anything is allocated).
    slot.Stamp = FileStamp::Of(path);
    int width = 0, height = 0;
    const QString extension = PhotoExtension(QFileInfo(path).fileName());
    const bool tooBig = FamilyOfExtension(extension) == DecoderFamily::Jpeg &&
                        JpegCodec::ReadSize(path, width, height) &&
                        int64_t(width) * height > pixelLimit;
    bool decoded = !tooBig && DecodePhoto(path, extension, slot.Pixels, InstalledPluginRouting());
    if (decoded && int64_t(slot.Pixels.Width()) * slot.Pixels.Height() > pixelLimit) decoded = false;
    // A file written while it was read may be half old, half new.
    if (decoded && !(FileStamp::Of(path) == slot.Stamp)) decoded = false;
    if (!decoded) slot.Pixels.Clear();
    slot.State = decoded ? SlotState::Ready : SlotState::Failed;
}

void PhotoPrefetch::Work()
{
    std::unique_lock guard(lock_);
    for (;;) {
        auto next = slots_.end();
        changed_.wait(guard, [&] {
            if (stopping_ || !unwanted_.empty()) return true;
            next = std::find_if(slots_.begin(), slots_.end(),
                                [](const Slot& s) { return s.State == SlotState::Queued; });
            return next != slots_.end() && Holding() < Held;
        });
        if (stopping_) return;
        if (!unwanted_.empty()) {
            std::vector<Dib> freeing;
            freeing.swap(unwanted_);
            guard.unlock();
            freeing.clear();
            guard.lock();
            changed_.notify_all();
            continue;
        }
        // Decoded outside the lock into a slot of its own; the list may
        // change meanwhile, so the slot is found again by its path.
        Slot work = SlotFor(next->Path);
        work.Pixels = std::move(next->Pixels);
        next->State = SlotState::Decoding;
        const int64_t limit = pixelLimit_;
        guard.unlock();
        Decode(work, work.Path, limit);
        guard.lock();
        ++decodes_;
        const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
            return s.Path == work.Path && s.State == SlotState::Decoding;
        });
        if (it != slots_.end()) {
            if (it->Abandoned) {
                slots_.erase(it);
            } else {
                it->Pixels = std::move(work.Pixels);
                it->Stamp = work.Stamp;
                it->State = work.State;
            }
        }
        changed_.notify_all();
    }
}

bool PhotoPrefetch::Ready(const QString& path) const
{
    const std::lock_guard guard(lock_);
    const Slot* slot = Find(path);
    return slot && slot->State == SlotState::Ready;
}

bool PhotoPrefetch::Idle() const
{
    const std::lock_guard guard(lock_);
    return unwanted_.empty() && std::none_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.State == SlotState::Decoding || (s.State == SlotState::Queued && Holding() < Held);
    });
}

int PhotoPrefetch::DecodeCount() const
{
    const std::lock_guard guard(lock_);
    return decodes_;
}

int64_t PhotoPrefetch::HeldPixels() const
{
    const std::lock_guard guard(lock_);
    int64_t pixels = 0;
    for (const Slot& slot : slots_) pixels += int64_t(slot.Pixels.Width()) * slot.Pixels.Height();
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

bool TakeDecodedAhead(const QString& path, Dib& out)
{
    const std::shared_lock guard(activeLock());
    return activeSlot() && activeSlot()->Take(path, out);
}

void PrefetchAround(const ViewerState& s, int index)
{
    PhotoPrefetch* prefetch = ActivePrefetch();
    if (!prefetch) return;
    QStringList paths;
    if (s.PanoramaMode == 0) {
        const int forward = s.StripDirection == -1 ? -1 : 1;
        for (int i : {index + forward, index - forward}) {
            if (i < 1 || i > s.PhotoCount) continue;
            const QString& name = s.PhotoList[i].Name;
            if (name.isEmpty() || IsKvoName(name)) continue;
            const QString path = s.CurrentFolder + u'/' + name;
            if (QFileInfo(path).isFile()) paths << path;
        }
    }
    prefetch->Want(paths, s.ZoomPixelLimit);
}
