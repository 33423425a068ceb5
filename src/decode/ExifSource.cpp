/*
 * Implements the bounds-checked reads of both ExifSource kinds. The memory source copies from a
 * view, and the file source reads its first HeadSize bytes once when opened, serving later ranges
 * from that buffer or fetching them with pread.
 */
#include "decode/ExifSource.h"

#include "platform/NativeNames.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares n with size - offset instead of adding offset + n, so large values cannot overflow; a
// zero-length read at the very end passes.
bool withinSize(qint64 offset, qint64 n, qint64 size)
{
    return offset >= 0 && n >= 0 && offset <= size && n <= size - offset;
}

}  // namespace

bool MemoryExifSource::Read(qint64 offset, qint64 n, char* out) const
{
    if (!withinSize(offset, n, Size())) return false;
    if (n > 0) std::memcpy(out, bytes_.data() + offset, size_t(n));
    return true;
}

FileExifSource::FileExifSource(const QString& path)
{
    // Non-blocking, so that a FIFO named like a photo cannot hang the open.
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // On any failure fd_ stays -1, so IsOpen is false and every Read fails.
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = info.st_size;
    const ssize_t got = ::pread(fd_, head_.data(), size_t(qMin<qint64>(HeadSize, size_)), 0);
    headSize_ = got > 0 ? got : 0;
}

FileExifSource::~FileExifSource()
{
    if (fd_ >= 0) ::close(fd_);
}

bool FileExifSource::Read(qint64 offset, qint64 n, char* out) const
{
    if (fd_ < 0 || !withinSize(offset, n, size_)) return false;
    // The head buffer serves a read only when the whole range lies inside it; beyond the head,
    // headSize_ - offset is negative and the file is read instead.
    if (n <= headSize_ - offset) {
        if (n > 0) std::memcpy(out, head_.data() + offset, size_t(n));
        return true;
    }
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, size_t(n), off_t(offset));
        if (got <= 0) return false;  // the file shrank or cannot be read
        out += got;
        offset += got;
        n -= got;
    }
    return true;
}
