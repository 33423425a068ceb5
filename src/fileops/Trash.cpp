#include "fileops/Trash.h"

#include "platform/NativeNames.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TrashPlace {
    QByteArray folder;  // holds files/ and info/
    QByteArray topDir;  // empty for the home trash: its paths are absolute
};

// A folder of the trash, made private when missing (a link to a folder,
// as some users keep their trash elsewhere, will do).
bool ensureFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

dev_t deviceOf(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The top folder of the file system that holds path (an absolute path).
QByteArray topDirOf(const QByteArray& path)
{
    const dev_t device = deviceOf(path);
    QByteArray top = parentOf(path);
    while (top != "/" && deviceOf(parentOf(top)) == device) top = parentOf(top);
    return top;
}

// The folder the home trash lives in, made when missing.
QByteArray dataHome()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    return NativeName(folder);
}

// The administrator's $topdir/.Trash (sticky, no link) with our own folder
// in it, else $topdir/.Trash-$uid.
QByteArray topDirTrash(const QByteArray& top)
{
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    struct stat shared {};
    if (::lstat((base + "/.Trash").constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        const QByteArray own = base + "/.Trash/" + uid;
        if (ensureFolder(own)) return own;
    }
    const QByteArray own = base + "/.Trash-" + uid;
    return ensureFolder(own) ? own : QByteArray();
}

TrashPlace trashFor(const QByteArray& path)
{
    const QByteArray home = dataHome();
    if (home.isEmpty()) return {};
    if (deviceOf(home) == deviceOf(path)) {
        const QByteArray trash = home + "/Trash";
        return {ensureFolder(trash) ? trash : QByteArray(), {}};
    }
    const QByteArray top = topDirOf(path);
    return {topDirTrash(top), top};
}

QByteArray infoText(const QByteArray& recorded)
{
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return "[Trash Info]\nPath=" + TrashInfoPath(recorded) + "\nDeletionDate=" + when.toLatin1() + "\n";
}

// The n-th candidate name in the trash: a.jpg, a.2.jpg, a.3.jpg ...
QByteArray candidate(const QByteArray& name, int n)
{
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray number = "." + QByteArray::number(n);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Claims a free name by creating its info file (exclusively, as the
// freedesktop rules ask), then moves the file in; the info file goes again
// when the move fails.
bool moveInto(const TrashPlace& place, const QByteArray& path)
{
    const QByteArray files = place.folder + "/files", info = place.folder + "/info";
    if (!ensureFolder(files) || !ensureFolder(info)) return false;
    const QByteArray recorded = TrashRecordedPath(path, place.topDir);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    for (int n = 1; n < 10000; ++n) {
        const QByteArray infoPath = info + "/" + candidate(name, n) + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        const bool written = writeAll(fd, infoText(recorded));
        const bool closed = ::close(fd) == 0;
        const QByteArray target = files + "/" + candidate(name, n);
        struct stat taken {};
        if (written && closed && ::lstat(target.constData(), &taken) != 0 &&
            ::rename(path.constData(), target.constData()) == 0)
            return true;
        ::unlink(infoPath.constData());
        if (!written || !closed || ::lstat(target.constData(), &taken) != 0) return false;
    }
    return false;
}

}  // namespace

QByteArray TrashRecordedPath(const QByteArray& path, const QByteArray& topDir)
{
    if (topDir.isEmpty()) return path;
    return path.mid(topDir == "/" ? 1 : topDir.size() + 1);
}

QByteArray TrashInfoPath(const QByteArray& nativePath)
{
    return nativePath.toPercentEncoding("/-._~!$&'()*+,;=:@");
}

bool MoveToTrash(const QString& path)
{
    QByteArray native = NativeName(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    while (native.size() > 1 && native.endsWith('/')) native.chop(1);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    const TrashPlace place = trashFor(native);
    return !place.folder.isEmpty() && moveInto(place, native);
}
