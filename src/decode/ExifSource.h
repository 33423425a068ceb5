#pragma once
// Where the Exif reader takes its bytes from: a file read lazily (its head
// once, anything further on demand) or bytes already in memory. A read that
// reaches past the end of the file fails; nothing is read out of bounds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

class ExifSource {
public:
    virtual ~ExifSource() = default;
    // Copies n bytes at offset into out; false when any of them lies outside
    // the file or cannot be read.
    virtual bool Read(qint64 offset, qint64 n, char* out) const = 0;
    virtual qint64 Size() const = 0;

    bool Read(qint64 offset, qint64 n, QByteArray& out) const
    {
        out.resize(n);
        return Read(offset, n, out.data());
    }
};

class MemoryExifSource : public ExifSource {
public:
    explicit MemoryExifSource(QByteArrayView bytes) : bytes_(bytes) {}
    bool Read(qint64 offset, qint64 n, char* out) const override;
    qint64 Size() const override { return bytes_.size(); }

private:
    QByteArrayView bytes_;
};

class FileExifSource : public ExifSource {
public:
    // The Exif block of a camera file lies in its first kilobytes.
    static constexpr qint64 HeadSize = 16 * 1024;

    explicit FileExifSource(const QString& path);
    ~FileExifSource() override;
    FileExifSource(const FileExifSource&) = delete;
    FileExifSource& operator=(const FileExifSource&) = delete;

    // False when the path is no regular file that can be opened for reading.
    bool IsOpen() const { return fd_ >= 0; }
    bool Read(qint64 offset, qint64 n, char* out) const override;
    qint64 Size() const override { return size_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 headSize_ = 0;
    std::array<char, HeadSize> head_;
};
