/*
 * Runs inside the worker process, reporting each plug-in as it loads (Loading, then Loaded or
 * Skipped), then sending Ready. After that it answers every Decode request with exactly one
 * Picture or Failed. A connected flag records the first failed send, and once it is false the
 * worker stops sending.
 */
#include "decode/SpiWorker.h"

#include "decode/SpiChannel.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <memory>
#include <vector>

using namespace SpiChannel;

namespace {

using Libraries = std::vector<std::unique_ptr<SpiLibrary>>;

Libraries LoadAll(int fd, const QStringList& paths, bool& connected)
{
    Libraries libraries;
    // The loop ends at the first failed send.
    for (int i = 0; i < paths.size() && connected; ++i) {
        // Said first, so that the viewer knows which one took the worker down.
        connected = Send(fd, Kind::Loading, PackInt(i));
        QString error;
        auto library = SpiLibrary::Load(paths[i], &error);
        if (!library) {
            // Skipped carries the 4-byte index followed by the UTF-8 reason.
            connected = connected && Send(fd, Kind::Skipped, PackInt(i) + error.toUtf8());
            continue;
        }
        connected = connected && Send(fd, Kind::Loaded, PackDescription(library->Description()));
        libraries.push_back(std::move(library));
    }
    return libraries;
}

// The rows go out as they are when they already are a Dib's, else a band
// at a time, converted.
bool SendPicture(int fd, const SpiBitmap::Reader& picture)
{
    // Rows are padded to four bytes: width 5 gives 15 bytes, rounded up to 16.
    const size_t stride = DibRowBytes(picture.Width());
    const size_t bytes = stride * size_t(picture.Height());
    // The declared length counts the width and height ints ahead of the rows, so the header can go
    // out before any row is converted.
    if (!SendHeader(fd, Kind::Picture, 8 + bytes) || !SendAll(fd, PackInt(picture.Width()).constData(), 4) ||
        !SendAll(fd, PackInt(picture.Height()).constData(), 4))
        return false;
    if (const uint8_t* rows = picture.DibRows()) return SendAll(fd, rows, bytes);
    constexpr int Band = 64;
    // Converting 64 rows at a time bounds memory; with a height of 100, a band of 64 rows is sent,
    // then one of 36.
    std::vector<uint8_t> band(stride * Band, 0);
    for (int y = 0; y < picture.Height(); y += Band) {
        const int count = std::min(Band, picture.Height() - y);
        picture.ReadRows(y, count, band.data(), stride);
        if (!SendAll(fd, band.data(), stride * size_t(count))) return false;
    }
    return true;
}

// The first plug-in that claims the file and decodes it wins; one that
// claims it and fails leaves it to the next. Returns false only when the
// viewer has gone.
bool Answer(int fd, const Libraries& libraries, const QByteArray& native, bool wholeSensor)
{
    const QByteArray head = ReadSpiHead(native);
    if (head.isEmpty()) return Send(fd, Kind::Failed, QByteArrayLiteral("Cannot read the file"));
    QString error = QStringLiteral("No plug-in reads this file");
    bool connected = true;
    // The lambda records a failed send so that Answer can tell a broken socket from a plug-in's
    // own failure.
    auto send = [&](const SpiBitmap::Reader& picture) { return connected = SendPicture(fd, picture); };
    for (const auto& library : libraries) {
        if (!library->Supports(native, head)) continue;
        if (library->Decode(native, send, &error, wholeSensor)) return true;
        // If the socket broke partway through a picture, the loop stops here and returns false.
        if (!connected) return false;
    }
    return Send(fd, Kind::Failed, error.toUtf8());
}

}  // namespace

int RunSpiWorker(int fd, const QStringList& pluginPaths)
{
    bool connected = true;
    const Libraries libraries = LoadAll(fd, pluginPaths, connected);
    // The worker exits with 1 when the viewer went away during loading.
    if (!connected || !Send(fd, Kind::Ready, {})) return 1;
    for (;;) {
        Header header;
        QByteArray payload;
        if (!Receive(fd, header, payload, QDeadlineTimer::Forever)) return 0;  // viewer gone
        // Any other message kind is a protocol error and ends the worker with exit code 1.
        if (header.kind != Kind::Decode && header.kind != Kind::DecodeWholeSensor) return 1;
        if (!Answer(fd, libraries, payload, header.kind == Kind::DecodeWholeSensor)) return 0;
    }
}

QByteArray PackDescription(const SpiDescription& d)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << d.Path << d.Description << d.Patterns << d.FormatNames;
    return bytes;
}

bool UnpackDescription(const QByteArray& bytes, SpiDescription& d)
{
    QDataStream in(bytes);
    in >> d.Path >> d.Description >> d.Patterns >> d.FormatNames;
    // A truncated or malformed description leaves the stream in a non-Ok status, so the function
    // returns false.
    return in.status() == QDataStream::Ok;
}
