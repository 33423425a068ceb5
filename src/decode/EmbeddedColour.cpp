#include "decode/EmbeddedColour.h"

#include "decode/ExifReader.h"
#include "decode/FileChunks.h"
#include "plugins/JxlColour.h"

#include <QMap>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <zlib.h>

namespace EmbeddedColours {
namespace {

// No real profile comes near this; a larger one is damage or a trick.
constexpr qint64 MaxProfile = 4 << 20;
// Files keep their colour chunks among the first few; a walk of more is
// not worth it.
constexpr int MaxChunks = 4096;

using Read = std::function<QByteArray(qint64 at, qint64 n)>;

// ---- JPEG: the profile in APP2 pieces; the camera's declaration in APP1

EmbeddedColour ofJpeg(const Read& read)
{
    static constexpr QByteArrayView IccHeader("ICC_PROFILE\0", 12);
    QMap<int, QByteArray> pieces;
    int count = 0;
    qint64 total = 0;
    ExifTags exif;
    FileChunks::WalkJpeg(read, [&](uchar marker, qint64 at, qint64 length) {
        if (marker == 0xE2 && length > 14 && total + length <= MaxProfile) {
            const QByteArray payload = read(at, length);
            if (!payload.startsWith(IccHeader)) return true;
            count = uchar(payload[13]);
            pieces.insert(uchar(payload[12]), payload.mid(14));
            total += length;
        } else if (marker == 0xE1 && exif.ColourSpace == 0 && length > 6) {
            const QByteArray payload = read(at, std::min<qint64>(length, 64 * 1024));
            if (payload.startsWith(QByteArrayView("Exif\0\0", 6)))
                ExifReader::ReadTags(MemoryExifSource(QByteArrayView(payload).sliced(6)), 0, exif);
        }
        return true;
    });
    EmbeddedColour colour;
    // Every piece, numbered 1..count, or none at all.
    if (count > 0 && pieces.size() == count && pieces.firstKey() == 1 && pieces.lastKey() == count)
        for (const QByteArray& piece : pieces) colour.Icc += piece;
    colour.AdobeRgb = colour.Icc.isEmpty() && exif.ColourSpace == 0xFFFF && exif.InteropIndex == "R03";
    return colour;
}

// ---- PNG: iCCP (deflated), or gAMA with cHRM; sRGB says sRGB

QByteArray inflated(QByteArrayView data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() < MaxProfile) {
        const qsizetype done = out.size();
        out.resize(done + 64 * 1024);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = 64 * 1024;
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(done + 64 * 1024 - qsizetype(z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

double pngNumber(const QByteArray& data, int index) { return qFromBigEndian<quint32>(data.constData() + 4 * index) / 100000.0; }

// Gamma and chromaticities of sRGB itself declare nothing to convert.
bool isSrgbLike(double gamma, const std::array<double, 8>& c)
{
    static constexpr std::array<double, 8> Srgb{0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    for (size_t i = 0; i < 8; ++i)
        if (std::abs(c[i] - Srgb[i]) > 0.0005) return false;
    return std::abs(gamma - 0.45455) < 0.0005;
}

EmbeddedColour ofPng(const Read& read)
{
    EmbeddedColour colour;
    bool srgb = false, hasChromaticities = false;
    double gamma = 0;
    FileChunks::WalkPng(read, [&](const QByteArray& name, qint64 at, qint64 size) {
        if (name == "IDAT") return false;  // colour chunks come first
        if (name == "sRGB") {
            srgb = true;
            return false;
        }
        if (name == "iCCP" && size <= MaxProfile) {
            const QByteArray data = read(at, size);
            const qsizetype nameEnd = data.indexOf('\0');
            if (nameEnd > 0 && nameEnd + 2 <= data.size()) colour.Icc = inflated(QByteArrayView(data).sliced(nameEnd + 2));
            return colour.Icc.isEmpty();
        }
        if (name == "gAMA" && size == 4) gamma = pngNumber(read(at, 4), 0);
        if (name == "cHRM" && size == 32) {
            const QByteArray data = read(at, 32);
            if (data.size() == 32) {
                for (int i = 0; i < 8; ++i) colour.Chromaticities[size_t(i)] = pngNumber(data, i);
                hasChromaticities = true;
            }
        }
        return true;
    }, MaxChunks);
    if (srgb) return {};
    if (!colour.Icc.isEmpty()) return colour;
    if (gamma > 0 && hasChromaticities && !isSrgbLike(gamma, colour.Chromaticities)) colour.Gamma = gamma;
    return colour;
}

// ---- TIFF: tag 34675 of the first IFD (classic TIFF)

EmbeddedColour ofTiff(const Read& read)
{
    constexpr quint16 IccTag = 34675;
    const QByteArray header = read(0, 8);
    if (header.size() < 8) return {};
    const bool intel = header.startsWith("II");
    auto u16 = [intel](const char* p) { return intel ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p); };
    auto u32 = [intel](const char* p) { return intel ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p); };
    if (u16(header.constData() + 2) != 42) return {};
    const qint64 ifd = u32(header.constData() + 4);
    const QByteArray countBytes = read(ifd, 2);
    if (countBytes.size() < 2) return {};
    const int count = u16(countBytes.constData());
    const QByteArray entries = read(ifd + 2, qint64(count) * 12);
    EmbeddedColour colour;
    for (int k = 0; k + 1 <= count && (k + 1) * 12 <= entries.size(); ++k) {
        const char* e = entries.constData() + k * 12;
        if (u16(e) != IccTag) continue;
        const qint64 length = u32(e + 4);
        if (length > 4 && length <= MaxProfile) colour.Icc = read(u32(e + 8), length);
        if (colour.Icc.size() != length) colour.Icc.clear();
        break;
    }
    return colour;
}

// ---- WebP: the ICCP chunk of an extended file

EmbeddedColour ofWebp(const Read& read)
{
    EmbeddedColour colour;
    FileChunks::WalkWebp(read, [&](const QByteArray& name, qint64 at, qint64 size) {
        if (name == "ICCP") {
            if (size <= MaxProfile) colour.Icc = read(at, size);
            if (colour.Icc.size() != size) colour.Icc.clear();
            return false;
        }
        return name != "VP8 " && name != "VP8L" && name != "ANMF";  // the picture: no profile after it
    }, MaxChunks);
    return colour;
}

// ---- HEIF: the colr property of meta/iprp/ipco

struct Box {
    QByteArray type;
    qint64 body = 0, end = 0;  // file offsets
};

// The boxes between from and to (a bounded number of them).
QList<Box> boxesIn(const Read& read, qint64 from, qint64 to)
{
    QList<Box> boxes;
    FileChunks::WalkBoxes(read, from, to, [&](const QByteArray& type, qint64 body, qint64 end) {
        boxes.append({type, body, end});
        return true;
    }, MaxChunks);
    return boxes;
}

const Box* find(const QList<Box>& boxes, const char* type)
{
    for (const Box& b : boxes)
        if (b.type == type) return &b;
    return nullptr;
}

EmbeddedColour ofHeif(const Read& read, qint64 fileSize)
{
    const QList<Box> top = boxesIn(read, 0, fileSize);
    const Box* meta = find(top, "meta");
    if (!meta) return {};
    const QList<Box> inMeta = boxesIn(read, meta->body + 4, meta->end);  // meta is a full box
    const Box* iprp = find(inMeta, "iprp");
    const QList<Box> inIprp = iprp ? boxesIn(read, iprp->body, iprp->end) : QList<Box>();
    const Box* ipco = find(inIprp, "ipco");
    if (!ipco) return {};
    EmbeddedColour colour;
    for (const Box& b : boxesIn(read, ipco->body, ipco->end)) {
        if (b.type != "colr" || b.end - b.body < 4) continue;
        const QByteArray kind = read(b.body, 4);
        if ((kind == "prof" || kind == "rICC") && b.end - b.body - 4 <= MaxProfile) {
            colour.Icc = read(b.body + 4, b.end - b.body - 4);
            colour.DisplayP3 = false;
            return colour;
        }
        if (kind == "nclx") {
            const QByteArray codes = read(b.body + 4, 4);
            constexpr quint16 P3 = 12, SrgbCurve = 13;
            if (codes.size() == 4)
                colour.DisplayP3 = qFromBigEndian<quint16>(codes.constData()) == P3 &&
                                   qFromBigEndian<quint16>(codes.constData() + 2) == SrgbCurve;
        }
    }
    return colour;
}

// ---- JPEG XL: the colour of the pixels libjxl gives the plug-in

// Reading the headers takes little memory; a file that asks for more is
// damage or a trick, refused before it is allocated.
constexpr size_t MaxJxlAllocation = 64 << 20;
// The headers and the profile come first; boxes of metadata may precede
// them in a container.
constexpr qint64 MaxJxlHead = 16 << 20;

void* jxlAlloc(void*, size_t size) { return size <= MaxJxlAllocation ? std::malloc(size) : nullptr; }
void jxlFree(void*, void* address) { std::free(address); }

bool isSrgb(const JxlColorEncoding& c)
{
    return c.color_space == JXL_COLOR_SPACE_RGB && c.white_point == JXL_WHITE_POINT_D65 &&
           c.primaries == JXL_PRIMARIES_SRGB && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// Asked as the plug-in asks: the profile of the pixels it then receives
// (sRGB for a picture stored as XYB, its own space for one that is not).
EmbeddedColour jxlDataColour(JxlDecoder* dec, bool grey)
{
    // A grey picture comes as grey levels; the conversion is for RGB.
    if (grey) return {};
    JxlColour::PreferSrgb(dec, false);
    constexpr JxlColorProfileTarget Data = JXL_COLOR_PROFILE_TARGET_DATA;
    JxlColorEncoding encoded{};
    if (JxlDecoderGetColorAsEncodedProfile(dec, nullptr, Data, &encoded) == JXL_DEC_SUCCESS && isSrgb(encoded)) return {};
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(dec, nullptr, Data, &size) != JXL_DEC_SUCCESS || size == 0 || qint64(size) > MaxProfile)
        return {};
    EmbeddedColour colour;
    colour.Icc.resize(qsizetype(size));
    if (JxlDecoderGetColorAsICCProfile(dec, nullptr, Data, reinterpret_cast<uint8_t*>(colour.Icc.data()), size) !=
        JXL_DEC_SUCCESS)
        return {};
    return colour;
}

EmbeddedColour ofJxl(const Read& read, qint64 fileSize)
{
    const JxlMemoryManager memory{nullptr, jxlAlloc, jxlFree};
    const std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> dec(JxlDecoderCreate(&memory), JxlDecoderDestroy);
    if (!dec || JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING) != JXL_DEC_SUCCESS)
        return {};
    QByteArray input;  // what the decoder has not taken yet, then the next piece
    qint64 next = 0;
    JxlBasicInfo basic{};
    for (;;) {
        switch (JxlDecoderProcessInput(dec.get())) {
        case JXL_DEC_NEED_MORE_INPUT: {
            if (next >= fileSize || next >= MaxJxlHead) return {};
            const size_t kept = JxlDecoderReleaseInput(dec.get());
            const QByteArray piece = read(next, std::max<qint64>(64 * 1024, next));
            if (piece.isEmpty()) return {};
            input = input.right(qsizetype(kept)) + piece;
            next += piece.size();
            JxlDecoderSetInput(dec.get(), reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
            if (next >= fileSize) JxlDecoderCloseInput(dec.get());
            break;
        }
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(dec.get(), &basic) != JXL_DEC_SUCCESS) return {};
            break;
        case JXL_DEC_COLOR_ENCODING: return jxlDataColour(dec.get(), basic.num_color_channels == 1);
        default: return {};
        }
    }
}

EmbeddedColour ofAny(const Read& read, qint64 size)
{
    const QByteArray head = read(0, 12);
    const JxlSignature jxl = JxlSignatureCheck(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    if (jxl == JXL_SIG_CODESTREAM || jxl == JXL_SIG_CONTAINER) return ofJxl(read, size);
    if (FileChunks::IsJpeg(head)) return ofJpeg(read);
    if (FileChunks::IsPng(head)) return ofPng(read);
    if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4))) return ofTiff(read);
    if (FileChunks::IsWebp(head)) return ofWebp(read);
    if (head.size() == 12 && head.mid(4, 4) == "ftyp") return ofHeif(read, size);
    return {};
}

}  // namespace

EmbeddedColour OfData(QByteArrayView bytes)
{
    return ofAny(FileChunks::BytesReader(bytes), bytes.size());
}

EmbeddedColour Of(const QString& path)
{
    const FileExifSource file(path);
    if (!file.IsOpen()) return {};
    return ofAny(FileChunks::SourceReader(file), file.Size());
}

}  // namespace EmbeddedColours
