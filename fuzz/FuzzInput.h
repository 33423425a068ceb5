#pragma once
// What the libFuzzer targets share: the input as a QByteArray without a copy,
// and, for readers that take a path, the input as a file. The file lives in
// memory (memfd) and is reached through /proc/self/fd, so a run of millions
// of inputs touches no disk.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

class FuzzFile {
public:
    FuzzFile()
    {
        fd_ = memfd_create("kuvolia-fuzz", MFD_CLOEXEC);
        if (fd_ < 0) std::abort();
        path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    // Replaces the file's contents with the input; returns its path.
    const QString& Hold(const uint8_t* data, size_t size)
    {
        if (ftruncate(fd_, off_t(size)) != 0) std::abort();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, off_t(done));
            if (n <= 0) std::abort();
            done += size_t(n);
        }
        return path_;
    }

private:
    int fd_ = -1;
    QString path_;
};
