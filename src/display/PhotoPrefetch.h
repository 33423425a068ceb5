#pragma once
// The photos next to the one on view, decoded ahead on a worker thread and
// drawn ahead for the view as it is, so that stepping to one of them puts a
// finished picture on screen. At most two are held besides the photo on
// view; a photo above the zoom pixel limit is not decoded ahead. A photo
// whose file changed on disk after it was decoded (size, time, inode) is
// not handed out: it is decoded again. A picture drawn ahead is used only
// when a render on the spot would draw the same (FitRender.h).

#include "display/DrawAhead.h"
#include "platform/Dib.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct ViewerState;

// What tells one version of a file from another, and pixels decoded under
// other colour settings from these.
struct FileStamp {
    int64_t Size = -1, ModifiedNs = 0, ChangedNs = 0;
    uint64_t Inode = 0;
    uint32_t ColourGeneration = 0;
    static FileStamp Of(const QString& path);  // Size -1: no such file
    bool operator==(const FileStamp&) const = default;
};

class PhotoPrefetch : public QObject {
    Q_OBJECT
public:
    static constexpr int Held = 2;

    explicit PhotoPrefetch(QObject* parent = nullptr);
    ~PhotoPrefetch() override;

    // The photos to have ready, most wanted first (at most Held are kept).
    // Held photos not among them are freed; one being decoded is told to
    // stop (DecodeStop.h) and dropped. A photo whose drawing changes (the
    // plan, its wish) loses its picture and is drawn again.
    void Want(const std::vector<PrefetchWish>& wishes, int64_t pixelLimit, const AheadPlan& plan = {});
    void Want(const QStringList& paths, int64_t pixelLimit);
    // The photo at path, decoded ahead from the file as it is now: moved into
    // out (true). A decode or drawing of it under way is waited for; a
    // decode not yet started is given up (the caller decodes it).
    bool Take(const QString& path, AheadPhoto& out);
    bool Take(const QString& path, Dib& out);

    // Tests and measurements.
    bool Ready(const QString& path) const;
    bool Drawn(const QString& path) const;
    bool Idle() const;
    int DecodeCount() const;
    int DrawCount() const;
    int64_t HeldPixels() const;  // pixels of the photos held, being decoded or being freed

private:
    enum class SlotState { Queued, Decoding, Ready, Failed };
    struct Slot {
        PrefetchWish Wish;
        SlotState State = SlotState::Queued;
        bool Abandoned = false;  // decoding or drawing, but no longer wanted
        bool Drawing = false;    // its pixels are read by the worker
        bool DrawWanted = false;
        int DrawGeneration = 0;  // counts the changes of how it is drawn
        FileStamp Stamp;
        AheadPhoto Photo;
        bool Busy() const { return State == SlotState::Decoding || Drawing; }
    };

    void Work();
    Slot* Find(const QString& path);  // under lock_
    const Slot* Find(const QString& path) const;
    Slot* NextWork();                 // under lock_
    int Holding() const;              // under lock_: slots with pixels or decoding
    void Decode(Slot& slot, int64_t pixelLimit, bool followExif);
    void DecodeNext(std::unique_lock<std::mutex>& guard, Slot& next);
    void DrawNext(std::unique_lock<std::mutex>& guard, Slot& next);
    void FreeUnwanted(std::unique_lock<std::mutex>& guard);

    void Discard(Slot& slot);  // under lock_

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    // Pixels no longer wanted: handing back tens of megabytes to the system
    // takes milliseconds, so the worker does it, before its next decode.
    std::vector<Dib> unwanted_;
    int64_t pixelLimit_ = 0;
    AheadPlan plan_;
    int decodes_ = 0, draws_ = 0;
    bool stopping_ = false;
    std::atomic<bool> decodeGivenUp_ = false;  // the decode under way is no longer wanted
    std::thread worker_;
};

// The prefetch the photo view uses; none while nullptr (every photo is then
// decoded when it is opened).
PhotoPrefetch* ActivePrefetch();
void SetActivePrefetch(PhotoPrefetch* prefetch);
// Take of the active prefetch, from any thread: the prefetch is not
// dropped while it runs.
bool TakeDecodedAhead(const QString& path, AheadPhoto& out);

// After entry `index` was opened, or the photo on view drawn anew: asks for
// the photos the next and the previous key would open (the one in the
// direction of StripDirection first), drawn as the view draws now. Nothing
// in the panorama modes.
void PrefetchAround(const ViewerState& state, int index);
