#include "thumbnails/ThumbCacheRead.h"

#include "app/ViewerState.h"
#include "decode/ColourManagement.h"
#include "thumbnails/ThumbCachePaths.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

using ThumbCache::Height;
using ThumbCache::Width;

constexpr qsizetype MaxCacheFileBytes = 64 * 1024;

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

}  // namespace

namespace {
constexpr int ResolutionField = 38;  // biXPelsPerMeter of the bitmap header
}  // namespace

QByteArray CachedThumbnailBytes(const Dib& thumbnail)
{
    QByteArray bytes = thumbnail.ToBmpData();
    if (bytes.size() >= ResolutionField + 4)
        qToLittleEndian<quint32>(ColourManagement::Generation(), bytes.data() + ResolutionField);
    return bytes;
}

bool ReadCachedThumbnailNative(const QByteArray& nativePath, Dib& thumbnail, quint32* colourGeneration)
{
    // The strip reads eight of these at a time: plain system calls into one
    // buffer, no allocation. A good file is 14454 bytes; anything beyond
    // MaxCacheFileBytes cannot be an 80x60 bitmap of any kind.
    thread_local char buffer[MaxCacheFileBytes + 1];
    const qsizetype size = readSmallFile(nativePath, buffer, sizeof buffer);
    if (size <= 0 || size > MaxCacheFileBytes) return false;
    if (colourGeneration) *colourGeneration = size >= ResolutionField + 4 ? le32(buffer + ResolutionField) : 0;
    if (readOwnFormat(buffer, size, thumbnail)) return true;
    return thumbnail.LoadBmpData(QByteArray::fromRawData(buffer, size)) &&
           thumbnail.Width() == Width && thumbnail.Height() == Height;
}

EntryCacheFiles EntryCacheFilesOf(const ViewerState& state, const QString& name)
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

bool ReadCachedThumbnail(const QString& cachePath, Dib& thumbnail)
{
    return ReadCachedThumbnailNative(QFile::encodeName(cachePath), thumbnail);
}

bool NativeFileExists(const QByteArray& nativePath)
{
    return ::access(nativePath.constData(), F_OK) == 0;
}
