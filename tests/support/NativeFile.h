#pragma once
// Files named by their bytes, for the names a camera card holds that are not
// UTF-8 (CP932): Qt's file classes cannot make or remove them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <utility>
#include <unistd.h>

// "カメラ" in CP932: bytes that are no UTF-8 text.
inline const QByteArray CameraCp932Stem("\x83\x4A\x83\x81\x83\x89");

// Writes bytes to folder/<name bytes>; the native path, empty on failure.
inline QByteArray WriteNativeFile(const QString& folder, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written ? path : QByteArray();
}

// Removes what WriteNativeFile made (a temporary folder's clean-up cannot
// name it).
class NativeFileRemover {
public:
    explicit NativeFileRemover(QByteArray path) : path_(std::move(path)) {}
    ~NativeFileRemover()
    {
        if (!path_.isEmpty()) ::unlink(path_.constData());
    }
    NativeFileRemover(const NativeFileRemover&) = delete;
    NativeFileRemover& operator=(const NativeFileRemover&) = delete;

private:
    QByteArray path_;
};
