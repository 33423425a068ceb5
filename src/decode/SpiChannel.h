#pragma once
// The messages between the viewer and its plug-in worker process, over one
// stream socket. A message is a kind, a length and that many bytes; a
// picture's rows follow its size without a copy.

#include <QByteArray>
#include <QDeadlineTimer>
#include <cstdint>

namespace SpiChannel {

enum class Kind : uint32_t {
    // worker -> viewer, at start
    Loading = 1,   // int32 index of the plug-in about to be loaded
    Loaded,        // a plug-in's description (see PackDescription)
    Skipped,       // int32 index, then why, UTF-8
    Ready,
    // viewer -> worker
    Decode = 10,   // the photo's path, UTF-8
    DecodeWholeSensor,  // the same, a camera RAW developed from every photosite
    // worker -> viewer, one per Decode
    Picture = 20,  // int32 width, int32 height, then the Dib's rows
    Failed,        // why, UTF-8
};

struct Header {
    Kind kind{};
    uint64_t length = 0;
};

// Sending never raises SIGPIPE; false when the other side has gone.
bool Send(int fd, Kind kind, const QByteArray& payload);
bool SendHeader(int fd, Kind kind, uint64_t length);
bool SendAll(int fd, const void* data, size_t size);

// Receiving waits at most until the deadline; false on time-out, end of
// stream or error.
bool ReceiveAll(int fd, void* data, size_t size, QDeadlineTimer deadline);
bool ReceiveHeader(int fd, Header& header, QDeadlineTimer deadline);
// A whole message of at most maxLength bytes.
bool Receive(int fd, Header& header, QByteArray& payload, QDeadlineTimer deadline,
             uint64_t maxLength = 1 << 20);

// The bytes of one row of a Dib of that width, as the picture rows travel.
inline size_t DibRowBytes(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

QByteArray PackInt(int32_t value);
int32_t UnpackInt(const QByteArray& bytes, qsizetype at = 0);

}  // namespace SpiChannel
