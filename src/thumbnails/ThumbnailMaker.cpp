#include "thumbnails/ThumbnailMaker.h"

#include "app/ViewerState.h"
#include "display/Adjust.h"
#include "kvo/KvoFile.h"
#include "kvo/KvoNames.h"
#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailDecode.h"
#include "thumbnails/ThumbnailRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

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
constexpr qsizetype MaxCacheFileBytes = 64 * 1024;

int nearest(double value) { return int(value + 0.5); }

class BusyCursor {
public:
    explicit BusyCursor(bool show) : show_(show && ThumbnailHooks().SetBusyCursor)
    {
        if (show_) ThumbnailHooks().SetBusyCursor(true);
    }
    ~BusyCursor()
    {
        if (show_) ThumbnailHooks().SetBusyCursor(false);
    }

private:
    bool show_;
};

// A photo read from an archive goes through a temporary copy, deleted on
// every way out.
class PhotoFile {
public:
    explicit PhotoFile(const QString& path) : path_(path)
    {
        if (QFileInfo::exists(path)) return;
        const auto& extract = ThumbnailHooks().ExtractArchiveMember;
        QString extracted, folder;
        if (extract && extract(path, extracted, folder) && QFileInfo::exists(extracted)) {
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

// The decoded photo of the thumbnail being made, reused from one to the next.
Dib& decodeBuffer()
{
    static Dib buffer;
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

// Up to capacity bytes of a file; -1 when it cannot be opened.
qsizetype readSmallFile(const QByteArray& nativePath, char* buffer, size_t capacity)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    size_t total = 0;
    while (total < capacity) {
        const ssize_t got = ::read(fd, buffer + total, capacity - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += size_t(got);
        // A short read of a regular file is its end; should it not be, the
        // bitmap reads as damaged and is made again.
        if (total < capacity) break;
    }
    ::close(fd);
    return qsizetype(total);
}

bool fileExists(const QByteArray& nativePath) { return ::access(nativePath.constData(), F_OK) == 0; }

uint32_t le32(const char* p)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

// The file our own writer makes (24 bits, bottom-up, 54-byte header),
// copied straight into the rows; anything else goes the general way.
bool readOwnFormat(const char* bytes, qsizetype size, Dib& thumbnail)
{
    constexpr int RowBytes = Width * 3;  // already a multiple of 4
    constexpr qsizetype HeaderBytes = 54, FileBytes = HeaderBytes + qsizetype(RowBytes) * Height;
    if (size != FileBytes || bytes[0] != 'B' || bytes[1] != 'M' || le32(bytes + 10) != HeaderBytes ||
        le32(bytes + 14) != 40 || le32(bytes + 18) != uint32_t(Width) ||
        le32(bytes + 22) != uint32_t(Height) || (le32(bytes + 26) >> 16) != 24 ||
        le32(bytes + 30) != 0)
        return false;
    if (thumbnail.Width() != Width || thumbnail.Height() != Height) thumbnail.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        std::memcpy(thumbnail.Row(y), bytes + HeaderBytes + (Height - 1 - y) * RowBytes, RowBytes);
    return true;
}

bool readCachedThumbnail(const QByteArray& nativePath, Dib& thumbnail)
{
    // The strip reads eight of these at a time: plain system calls into one
    // buffer, no allocation. A good file is 14454 bytes; anything beyond
    // MaxCacheFileBytes cannot be an 80x60 bitmap of any kind.
    static char buffer[MaxCacheFileBytes + 1];
    const qsizetype size = readSmallFile(nativePath, buffer, sizeof buffer);
    if (size <= 0 || size > MaxCacheFileBytes) return false;
    if (readOwnFormat(buffer, size, thumbnail)) return true;
    return thumbnail.LoadBmpData(QByteArray::fromRawData(buffer, size)) &&
           thumbnail.Width() == Width && thumbnail.Height() == Height;
}

// The cache files of the listed folder's entries. The strip asks for eight
// entries of one folder at a time, so the folder's part is worked out once.
struct EntryCacheFiles {
    QString Thumbnail;
    QByteArray NativeThumbnail, NativeRotation;
};

EntryCacheFiles entryCacheFiles(const ViewerState& state, const QString& name)
{
    struct Memo {
        QString thumbnailFolder, photoFolder, folder, cacheFolder;
        int folderNo = 0;
        QByteArray nativeFolder;
    };
    static Memo memo;
    const int n = state.PhotoFolderNo;
    if (memo.folderNo != n || memo.folder != state.CurrentFolder ||
        memo.photoFolder != state.PhotoFolderPath[n] || memo.thumbnailFolder != state.ThumbnailFolder) {
        memo = {state.ThumbnailFolder, state.PhotoFolderPath[n], state.CurrentFolder,
                ThumbCacheFolder(state.ThumbnailFolder, state.PhotoFolderPath[n], n,
                                 state.CurrentFolder) + u'/',
                n, {}};
        memo.nativeFolder = QFile::encodeName(memo.cacheFolder);
    }
    QString file = ThumbCacheFileName(name);
    EntryCacheFiles files;
    files.Thumbnail = memo.cacheFolder + file;
    file.chop(4);
    const QByteArray stem = memo.nativeFolder + QFile::encodeName(file);
    files.NativeThumbnail = stem + ".bmp";
    files.NativeRotation = stem + ".dat";
    return files;
}

bool saveToCache(const QString& cachePath, const Dib& thumbnail)
{
    QDir().mkpath(QFileInfo(cachePath).path());
    return thumbnail.SaveBmp(cachePath);
}

}  // namespace

bool ReadCachedThumbnail(const QString& cachePath, Dib& thumbnail)
{
    return readCachedThumbnail(QFile::encodeName(cachePath), thumbnail);
}

ThumbnailOutcome MakeThumbnailOf(const ThumbnailRequest& request, Dib& thumbnail)
{
    ThumbnailOutcome outcome;
    const BusyCursor busy(request.ShowBusyCursor);
    PhotoFile file(request.PhotoPath);
    if (!file.Found()) {
        outcome.Unreadable = true;
        return outcome;
    }
    ThumbView view;
    view.Rotation = request.Rotation;
    QString photoPath = file.Path();
    if (PhotoExtension(request.PhotoPath) == u".kvo") {
        KvoState kvo;
        ReadKvoFile(photoPath, kvo);  // an unreadable file shows the photo plainly
        view = companionView(kvo, request);
        photoPath = ExistingBasePhoto(request.PhotoPath);
        if (photoPath.isEmpty()) {
            outcome.Unreadable = true;
            return outcome;
        }
    }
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
    scaleFocus(view.ZoomState, decoded.ScaleDenom);
    render(photo, view, thumbnail);
    outcome.Produced = true;
    const bool bigEnough = RotatedWidth(photo, view.Rotation) >= Width ||
                           RotatedHeight(photo, view.Rotation) >= Height;
    releaseBigBuffer(photo);
    if (!request.CachePath.isEmpty() && (file.FromArchive() || bigEnough))
        outcome.Saved = saveToCache(request.CachePath, thumbnail);
    return outcome;
}

ThumbnailOutcome MakeThumbnail(ViewerState& state, int index, const QString& cachePath)
{
    PhotoEntry& entry = state.PhotoList[index];
    ThumbnailRequest request;
    request.PhotoPath = state.CurrentFolder + u'/' + entry.Name;
    request.Rotation = entry.ThumbRotation;
    request.CachePath = cachePath;
    request.GlobalSharpness = state.GlobalSharpness;
    request.ZoomPixelLimit = state.ZoomPixelLimit;
    request.ShowBusyCursor = !state.SlideshowRunning;
    if (!entry.ThumbImage) entry.ThumbImage = std::make_unique<Dib>(Width, Height);
    const ThumbnailOutcome outcome = MakeThumbnailOf(request, *entry.ThumbImage);
    if (outcome.Unreadable) entry.UnreadableMark = true;
    if (outcome.StripRedrawNeeded) state.FolderWatchActive = false;
    return outcome;
}

ThumbnailOutcome LoadThumbnail(ViewerState& state, int index)
{
    ThumbnailOutcome outcome;
    if (index < 1 || index >= int(state.PhotoList.size())) return outcome;
    PhotoEntry& entry = state.PhotoList[index];
    if (entry.Name.isEmpty()) return outcome;
    const bool cached = state.PhotoFolderNo >= 1 && state.PhotoFolderNo <= 3;
    const EntryCacheFiles files = cached ? entryCacheFiles(state, entry.Name) : EntryCacheFiles();
    if (cached && fileExists(files.NativeRotation))
        if (const auto rotation = ReadThumbRotation(QFile::decodeName(files.NativeRotation)))
            entry.ThumbRotation = *rotation;
    if (!entry.ThumbImage) entry.ThumbImage = std::make_unique<Dib>(Width, Height);
    Dib& thumbnail = *entry.ThumbImage;
    if (cached && readCachedThumbnail(files.NativeThumbnail, thumbnail)) {
        outcome.Produced = outcome.FromCache = true;
    } else if (!entry.UnreadableMark) {
        outcome = MakeThumbnail(state, index, files.Thumbnail);
    }
    if (!outcome.Produced) {
        thumbnail.SetSize(Width, Height);  // black
    }
    entry.ThumbLoaded = true;
    return outcome;
}
