#include "thumbnails/ThumbnailMaker.h"
#include "platform/BusyHook.h"

#include "app/ViewerState.h"
#include "decode/ColourManagement.h"
#include "decode/EmbeddedColour.h"
#include "display/Adjust.h"
#include "display/CameraOrientation.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"
#include "platform/NativeNames.h"
#include "platform/SafeFile.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbCacheRead.h"
#include "thumbnails/ThumbCacheWrites.h"
#include "thumbnails/ThumbnailDecode.h"
#include "thumbnails/ThumbnailRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

ThumbnailServices& ThumbnailHooks()
{
    static ThumbnailServices services;
    return services;
}

namespace {

using ThumbCache::Height;
using ThumbCache::Width;

constexpr int DefaultSharpness = 12;
// Wanted decode size of a plain thumbnail: four times the cell.
constexpr int WantedWidth = 320, WantedHeight = 240;
// The decoded photo is kept for the next thumbnail unless it is this big.
constexpr int64_t KeptDecodePixels = 8'000'000;

int nearest(double value) { return int(value + 0.5); }

// A photo read from an archive goes through a temporary copy, deleted on
// every way out.
class PhotoFile {
public:
    PhotoFile(const QString& path, bool mayExtract) : path_(path)
    {
        if (ExistsNative(path)) return;
        const auto& extract = ThumbnailHooks().ExtractArchiveMember;
        QString extracted, folder;
        if (mayExtract && extract && extract(path, extracted, folder) && QFileInfo::exists(extracted)) {
            path_ = extracted;
            extractionFolder_ = folder;
            fromArchive_ = true;
        } else {
            path_.clear();
        }
    }
    ~PhotoFile()
    {
        if (extractionFolder_.isEmpty()) return;
        if (ThumbnailHooks().DeleteTempTree) ThumbnailHooks().DeleteTempTree(extractionFolder_);
        else QDir(extractionFolder_).removeRecursively();
    }
    PhotoFile(const PhotoFile&) = delete;
    PhotoFile& operator=(const PhotoFile&) = delete;

    bool Found() const { return !path_.isEmpty(); }
    bool FromArchive() const { return fromArchive_; }
    const QString& Path() const { return path_; }

private:
    QString path_, extractionFolder_;
    bool fromArchive_ = false;
};

// How the thumbnail is drawn: a plain photo's remembered rotation, or what
// its companion file stored.
struct ThumbView {
    uint8_t Rotation = 0;
    bool Zoom = false;
    ThumbZoom ZoomState;
    int Brightness = 0, Contrast = 256;
    int Sharpness = DefaultSharpness;
    bool AdjustmentsOn() const { return Brightness != 0 || Contrast != 256; }
};

int companionSharpness(int stored, int globalSharpness)
{
    if (stored == 0) return globalSharpness;
    if (stored >= 1 && stored <= 7) return 8;
    return stored;
}

ThumbView companionView(const KvoState& kvo, const ThumbnailRequest& request)
{
    ThumbView view;
    view.Rotation = kvo.Rotation;
    view.Zoom = kvo.ZoomActive;
    view.ZoomState.Ratio = kvo.ZoomRatio;
    view.ZoomState.FocusX = kvo.ZoomFocusX;
    view.ZoomState.FocusY = kvo.ZoomFocusY;
    view.ZoomState.PixelLimit = request.ZoomPixelLimit;
    view.Brightness = kvo.Brightness;
    view.Contrast = kvo.Contrast;
    view.Sharpness = companionSharpness(kvo.Sharpness, request.GlobalSharpness);
    return view;
}

// The decoded photo of the thumbnail being made, reused from one to the next
// (one per thread: workers make thumbnails side by side).
Dib& decodeBuffer()
{
    thread_local Dib buffer;
    return buffer;
}

void releaseBigBuffer(Dib& buffer)
{
    if (int64_t(buffer.Width()) * buffer.Height() > KeptDecodePixels) buffer.Clear();
}

// A zoomed companion needs the photo as big as its zoom showed it.
void wantedSize(const ThumbView& view, int& width, int& height)
{
    width = WantedWidth;
    height = WantedHeight;
    if (!view.Zoom) return;
    const double ratio = std::clamp(view.ZoomState.Ratio, 0.0, 1e6);
    width = nearest(ratio * WantedWidth);
    height = nearest(ratio * WantedHeight);
}

// Focus positions are stored for the full-size photo.
void scaleFocus(ThumbZoom& zoom, int scaleDenom)
{
    if (zoom.FocusX > 0) zoom.FocusX /= scaleDenom;
    if (zoom.FocusY > 0) zoom.FocusY /= scaleDenom;
}

void render(const Dib& photo, const ThumbView& view, Dib& buffer)
{
    buffer.SetSize(Width, Height);
    std::optional<ChannelTable> table;
    if (view.AdjustmentsOn())
        table.emplace(MakeColourParams(view.Brightness, view.Contrast, EffectNormal));
    const ChannelTable* adjust = table ? &*table : nullptr;
    if (view.Zoom)
        RenderZoomedThumbnail(photo, view.Rotation, view.ZoomState, adjust, buffer);
    else
        RenderFittedThumbnail(photo, view.Rotation, adjust, buffer);
    ApplySharpness(buffer, 0, 0, Width, Height, view.Sharpness);
}

bool saveToCache(const QString& cachePath, const Dib& thumbnail, uint64_t epoch)
{
    if (epoch != 0) return SaveThumbnailIfCurrent(cachePath, CachedThumbnailBytes(thumbnail), epoch);
    QDir().mkpath(QFileInfo(cachePath).path());
    return WriteFileAtomically(cachePath, CachedThumbnailBytes(thumbnail));
}

// Whether the photo of a list entry records an orientation other than 1
// (for a companion file: its base photo's).
bool TurnedByCamera(const ViewerState& state, const QString& name)
{
    QString path = state.CurrentFolder + u'/' + name;
    if (PhotoExtension(name) == u".kvo") path = ExistingBasePhoto(path);
    return !path.isEmpty() && CameraOrientation::OfPhotoFile(path) != 1;
}

// Whether a cached thumbnail made under the given colour conversion shows
// the photo as it is shown now: always for a photo that declares no colours
// (the file's head is read only when the conversions differ).
bool coloursFit(const ViewerState& state, const QString& name, quint32 madeUnder)
{
    if (madeUnder == ColourManagement::Generation()) return true;
    QString path = state.CurrentFolder + u'/' + name;
    if (PhotoExtension(name) == u".kvo") path = ExistingBasePhoto(path);
    return path.isEmpty() || !EmbeddedColours::Of(path).Declared();
}

}  // namespace

ThumbnailOutcome MakeThumbnailOf(const ThumbnailRequest& request, Dib& thumbnail)
{
    ThumbnailOutcome outcome;
    const BusyScope busy(request.ShowBusyCursor);
    PhotoFile file(request.PhotoPath, request.MayExtract);
    if (!file.Found()) {
        outcome.Unreadable = true;
        return outcome;
    }
    ThumbView view;
    view.Rotation = request.Rotation;
    bool ownRotation = request.RotationKept;
    QString photoPath = file.Path();
    if (PhotoExtension(request.PhotoPath) == u".kvo") {
        KvoState kvo;
        ReadKvoFile(photoPath, kvo);  // an unreadable file shows the photo plainly
        view = companionView(kvo, request);
        ownRotation = kvo.Rotation != 0;
        photoPath = ExistingBasePhoto(file.Path());  // beside the extracted copy too
        if (photoPath.isEmpty()) {
            outcome.Unreadable = true;
            return outcome;
        }
    }
    // The thumbnail shows what the view shows: upright as the camera held it.
    const CameraOrientation::Transform camera = CameraOrientation::TransformOf(
        request.FollowExif ? CameraOrientation::OfPhotoFile(photoPath) : 1);
    if (!ownRotation) view.Rotation = camera.Rotation;
    int wantedWidth = 0, wantedHeight = 0;
    wantedSize(view, wantedWidth, wantedHeight);
    Dib& photo = decodeBuffer();
    const ThumbDecode decoded = DecodeForThumbnail(photoPath, PhotoExtension(photoPath), wantedWidth,
                                                   wantedHeight, ThumbnailHooks().Routing, photo);
    outcome.Unreadable = decoded.Unreadable;
    outcome.StripRedrawNeeded = decoded.DecoderTrouble;
    outcome.Error = decoded.Error;
    if (!decoded.Decoded) {
        releaseBigBuffer(photo);
        return outcome;
    }
    if (camera.Mirror) CameraOrientation::MirrorHorizontally(photo);
    scaleFocus(view.ZoomState, decoded.ScaleDenom);
    render(photo, view, thumbnail);
    outcome.Produced = true;
    const bool bigEnough = RotatedWidth(photo, view.Rotation) >= Width ||
                           RotatedHeight(photo, view.Rotation) >= Height;
    releaseBigBuffer(photo);
    if (!request.CachePath.isEmpty() && (file.FromArchive() || bigEnough))
        outcome.Saved = saveToCache(request.CachePath, thumbnail, request.CacheEpoch);
    return outcome;
}

namespace {

ThumbnailRequest requestFor(const ViewerState& state, const PhotoEntry& entry, const QString& cachePath)
{
    ThumbnailRequest request;
    request.PhotoPath = state.CurrentFolder + u'/' + entry.Name;
    request.Rotation = entry.ThumbRotation;
    request.RotationKept = entry.ThumbRotationKept;
    request.FollowExif = state.FollowExifOrientation;
    request.CachePath = cachePath;
    request.GlobalSharpness = state.GlobalSharpness;
    request.ZoomPixelLimit = state.ZoomPixelLimit;
    request.ShowBusyCursor = !state.SlideshowRunning;
    return request;
}

// What a made (or failed) thumbnail tells the entry and the state.
void takeOutcome(ViewerState& state, PhotoEntry& entry, const ThumbnailOutcome& outcome)
{
    if (outcome.Unreadable) entry.UnreadableMark = true;
    if (outcome.StripRedrawNeeded) state.FolderWatchActive = false;
}

}  // namespace

ThumbnailOutcome MakeThumbnail(ViewerState& state, int index, const QString& cachePath)
{
    PhotoEntry& entry = state.PhotoList[index];
    const ThumbnailRequest request = requestFor(state, entry, cachePath);
    if (!entry.ThumbImage) entry.ThumbImage = std::make_unique<Dib>(Width, Height);
    const ThumbnailOutcome outcome = MakeThumbnailOf(request, *entry.ThumbImage);
    takeOutcome(state, entry, outcome);
    return outcome;
}

std::optional<ThumbnailRequest> StartLoadingThumbnail(ViewerState& state, int index,
                                                      ThumbnailOutcome* settled)
{
    ThumbnailOutcome outcome;
    if (index < 1 || index >= int(state.PhotoList.size())) return std::nullopt;
    PhotoEntry& entry = state.PhotoList[index];
    if (entry.Name.isEmpty()) return std::nullopt;
    const bool cached = state.PhotoFolderNo >= 1 && state.PhotoFolderNo <= 3;
    const EntryCacheFiles files = cached ? EntryCacheFilesOf(state, entry.Name) : EntryCacheFiles();
    if (cached && NativeFileExists(files.NativeRotation))
        if (const auto rotation = ReadThumbRotation(QFile::decodeName(files.NativeRotation))) {
            entry.ThumbRotation = *rotation;
            entry.ThumbRotationKept = true;
        }
    if (!entry.ThumbImage) entry.ThumbImage = std::make_unique<Dib>(Width, Height);
    Dib& thumbnail = *entry.ThumbImage;
    // The cache holds upright thumbnails; with the camera's orientation
    // ignored, a photo it would turn is made in memory only.
    const bool cacheFits = state.FollowExifOrientation || !TurnedByCamera(state, entry.Name);
    quint32 colours = 0;
    if (cached && cacheFits && ReadCachedThumbnailNative(files.NativeThumbnail, thumbnail, &colours) &&
        coloursFit(state, entry.Name, colours)) {
        outcome.Produced = outcome.FromCache = true;
    } else if (!entry.UnreadableMark) {
        ThumbnailRequest request = requestFor(state, entry, cacheFits ? files.Thumbnail : QString());
        request.CacheEpoch = ThumbCacheEpoch();
        return request;
    }
    if (!outcome.Produced) thumbnail.SetSize(Width, Height);  // black
    entry.ThumbLoaded = true;
    if (settled) *settled = outcome;
    return std::nullopt;
}

void FinishLoadingThumbnail(ViewerState& state, int index, const ThumbnailOutcome& outcome,
                            const Dib& made)
{
    PhotoEntry& entry = state.PhotoList[index];
    if (!entry.ThumbImage) entry.ThumbImage = std::make_unique<Dib>(Width, Height);
    takeOutcome(state, entry, outcome);
    if (outcome.Produced) *entry.ThumbImage = made;
    else entry.ThumbImage->SetSize(Width, Height);  // black
    entry.ThumbLoaded = true;
}

ThumbnailOutcome LoadThumbnail(ViewerState& state, int index)
{
    ThumbnailOutcome outcome;
    std::optional<ThumbnailRequest> request = StartLoadingThumbnail(state, index, &outcome);
    if (!request) return outcome;
    // Made on this thread: written as always, whatever the epoch.
    request->CacheEpoch = 0;
    PhotoEntry& entry = state.PhotoList[index];
    outcome = MakeThumbnailOf(*request, *entry.ThumbImage);
    takeOutcome(state, entry, outcome);
    if (!outcome.Produced) entry.ThumbImage->SetSize(Width, Height);  // black
    entry.ThumbLoaded = true;
    return outcome;
}
