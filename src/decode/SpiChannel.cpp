/*
 * Frames messages on one stream socket as a packed 12-byte header (a 32-bit kind, a 64-bit length)
 * followed by that many payload bytes. SendAll and ReceiveAll loop until every byte has moved, and
 * the header and whole-message functions are built on them. Receive checks the length against
 * maxLength before it allocates anything.
 */
#include "decode/SpiChannel.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace SpiChannel {

namespace {

#pragma pack(push, 1)
// Packing to 1 keeps the header at 12 bytes with no padding, so both ends read the same layout;
// fields go in host byte order.
struct WireHeader {
    uint32_t kind;
    uint64_t length;
};
#pragma pack(pop)

}  // namespace

bool SendAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE.
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool SendHeader(int fd, Kind kind, uint64_t length)
{
    const WireHeader header{uint32_t(kind), length};
    return SendAll(fd, &header, sizeof header);
}

bool Send(int fd, Kind kind, const QByteArray& payload)
{
    return SendHeader(fd, kind, uint64_t(payload.size())) &&
           SendAll(fd, payload.constData(), size_t(payload.size()));
}

bool ReceiveAll(int fd, void* data, size_t size, QDeadlineTimer deadline)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        pollfd waitFor{fd, POLLIN, 0};
        const qint64 left = deadline.remainingTime();  // -1: forever
        // The remaining time is capped at 2^30 ms to fit poll's int; a negative remaining time
        // means no deadline, so poll waits forever.
        const int ready = ::poll(&waitFor, 1, left < 0 ? -1 : int(std::min<qint64>(left, 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        // A zero from poll is the time-out.
        if (ready <= 0) return false;
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // A zero from recv is the end of the stream.
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool ReceiveHeader(int fd, Header& header, QDeadlineTimer deadline)
{
    WireHeader wire{};
    if (!ReceiveAll(fd, &wire, sizeof wire, deadline)) return false;
    header.kind = Kind(wire.kind);
    header.length = wire.length;
    return true;
}

bool Receive(int fd, Header& header, QByteArray& payload, QDeadlineTimer deadline,
             uint64_t maxLength)
{
    // The length is checked before the resize, so a bogus length never allocates; with the default
    // limit, anything over 1 MiB is refused.
    if (!ReceiveHeader(fd, header, deadline) || header.length > maxLength) return false;
    payload.resize(qsizetype(header.length));
    return ReceiveAll(fd, payload.data(), size_t(header.length), deadline);
}

QByteArray PackInt(int32_t value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// Yields 0 when four bytes do not fit at the offset: six bytes read at 4 give 0.
int32_t UnpackInt(const QByteArray& bytes, qsizetype at)
{
    int32_t value = 0;
    if (at >= 0 && at + qsizetype(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

}  // namespace SpiChannel
