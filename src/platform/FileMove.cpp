#include "platform/FileMove.h"

#include "platform/NativeNames.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Renames without replacing; 0 or the errno of the failure.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace flag: a hard link is just as
    // exclusive; one without hard links gets a check just before the rename.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST || errno == EXDEV || errno == ENOENT) return errno;
    struct stat existing;
    if (::lstat(to.constData(), &existing) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

bool isRegularFile(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies the open source into the open target; the byte count on success.
// The kernel copies without a trip through this process where it can.
bool copyBytes(int source, int target, off_t& copied)
{
    copied = 0;
    for (;;) {
        const ssize_t got = ::copy_file_range(source, nullptr, target, nullptr, size_t(1) << 30, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) return true;
        if (got < 0) break;
        copied += got;
    }
    // File systems that cannot: by hand, from where the kernel stopped.
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(target, buffer, got)) return false;
        copied += got;
    }
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close()
    {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// The hidden temporary name beside the destination, short enough for any
// destination name.
QByteArray temporaryTemplate(const QByteArray& to)
{
    const qsizetype slash = to.lastIndexOf('/');
    return (slash < 0 ? QByteArray() : to.left(slash + 1)) + ".kuvolia-move-XXXXXX";
}

bool copyToTemporary(const QByteArray& from, int target, bool durable)
{
    Fd source(::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info;
    if (source.get() < 0 || ::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    off_t copied = 0;
    if (!copyBytes(source.get(), target, copied)) return false;
    struct stat written;
    // Complete and on the disk before it gets its name.
    if ((durable && ::fsync(target) != 0) || ::fstat(target, &written) != 0) return false;
    if (copied != info.st_size || written.st_size != info.st_size) return false;
    ::fchmod(target, (info.st_mode & 07777 & ~S_ISUID & ~S_ISGID) | S_IWUSR | S_IRUSR);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(target, times);
    return true;
}

}  // namespace

bool RenameNoReplace(const QString& from, const QString& to)
{
    return renameNoReplace(NativeName(from), NativeName(to)) == 0;
}

bool CopyFileVerified(const QString& from, const QString& to, bool durable)
{
    const QByteArray target = NativeName(to);
    QByteArray temporary = temporaryTemplate(target);
    Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) return false;
    const bool copied = copyToTemporary(NativeName(from), out.get(), durable);
    if (out.close() && copied && renameNoReplace(temporary, target) == 0) return true;
    ::unlink(temporary.constData());
    return false;
}

QString StageCopy(const QString& from, const QString& to, bool durable)
{
    QByteArray temporary = temporaryTemplate(NativeName(to));
    Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) return {};
    const bool copied = copyToTemporary(NativeName(from), out.get(), durable);
    if (out.close() && copied) return NameFromNative(temporary);
    ::unlink(temporary.constData());
    return {};
}

QString StageMove(const QString& from, const QString& to, bool& renamed)
{
    renamed = false;
    const QByteArray source = NativeName(from);
    if (!isRegularFile(source)) return {};
    QByteArray temporary = temporaryTemplate(NativeName(to));
    const int reserved = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (reserved < 0) return {};
    ::close(reserved);
    // The reserved empty file is ours to replace.
    if (::rename(source.constData(), temporary.constData()) == 0) {
        renamed = true;
        return NameFromNative(temporary);
    }
    ::unlink(temporary.constData());
    return StageCopy(from, to, true);
}

MoveOutcome MoveFileNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = NativeName(from);
    if (!isRegularFile(source)) return {};
    const int renamed = renameNoReplace(source, NativeName(to));
    if (renamed == 0) return {true, true};
    // Another file system, or a source folder that may not be changed (a
    // read-only folder or medium): a copy, as far as the source allows.
    const bool copyInstead = renamed == EXDEV || renamed == EACCES || renamed == EPERM || renamed == EROFS;
    if (!copyInstead || !CopyFileVerified(from, to)) return {};
    return {true, ::unlink(source.constData()) == 0};
}

bool FlushFileSystem(const QString& folder)
{
    const int fd = ::open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}
