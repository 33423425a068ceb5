/*
 * Decodes JPEG files or in-memory bytes into a Dib of B,G,R rows, and encodes a Dib back into JPEG
 * bytes, all through libjpeg. Decode and DecodeData differ only in the source-setup function they
 * hand to DecodeWith. DecodeWith runs the header read, the size checks and the row reading inside
 * JpegErrorManager::Run, so libjpeg's fatal errors and Fail return false there and leave the
 * bitmap cleared. A progress monitor caps the scan count and polls DecodeStop. Encoding feeds rows
 * through EncodeBody into a ByteArrayDestination, which copies each filled 64 KiB chunk into a
 * QByteArray.
 */
#include "decode/JpegCodec.h"

#include "decode/DecodeStop.h"
#include "decode/JpegErrorManager.h"
#include "platform/NativeNames.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// A progressive file may hold thousands of tiny scans that make decoding
// take minutes; real files have a few dozen.
constexpr int MaxScans = 500;
// The APP1 length field is 16 bits and counts its own two bytes, so the payload can be at most
// 65535 - 2 = 65533 bytes.
constexpr int MaxApp1Payload = 65533;

std::FILE* OpenForReading(const QString& path)
{
    return std::fopen(NativeName(path).constData(), "rb");
}

// Called by libjpeg at every batch of rows it reads or produces.
void CheckProgress(j_common_ptr cinfo)
{
    // The monitor is installed only by DecodeWith, on decompress objects, so this cast holds.
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // input_scan_number counts scans begun, so the 501st scan ends the decode through a jump back
    // to Run.
    if (d->input_scan_number > MaxScans)
        JpegErrorManager::Fail(cinfo, "Too many scans in progressive JPEG file");
    // A stop request is noticed between row batches, so a long decode can end without reaching its
    // last row.
    if (DecodeStop::Requested()) JpegErrorManager::Fail(cinfo, "Decode given up");
}

// Adobe CMYK files store inverted ink values (255 = no ink).
void CmykRowToBgr(const JSAMPLE* cmyk, uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        // Each channel is ink-free value times key-free value, rounded. For example, an inverted c
        // = 200 and k = 255 gives (200 * 255 + 127) / 255 = 200.
        bgr[0] = uint8_t((y * k + 127) / 255);
        bgr[1] = uint8_t((m * k + 127) / 255);
        bgr[2] = uint8_t((c * k + 127) / 255);
    }
}

void ReadCmykRows(j_decompress_ptr cinfo, Dib& out)
{
    // The row buffer is taken from libjpeg's image pool, which libjpeg frees itself, so no
    // destructor is needed inside the jumped-over body. It holds one row of four bytes per pixel.
    JSAMPARRAY buffer = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                      JPOOL_IMAGE, cinfo->output_width * 4, 1);
    // Files with an Adobe marker are taken as inverted, so only other files get their values
    // flipped.
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        // The row index is read before jpeg_read_scanlines, because that call advances
        // output_scanline.
        const int y = int(cinfo->output_scanline);
        jpeg_read_scanlines(cinfo, buffer, 1);
        CmykRowToBgr(buffer[0], out.Row(y), out.Width(), inverted);
    }
}

void ReadBgrRows(j_decompress_ptr cinfo, Dib& out)
{
    constexpr int Batch = 16;
    JSAMPROW rows[Batch];
    while (cinfo->output_scanline < cinfo->output_height) {
        const int first = int(cinfo->output_scanline);
        // The last batch is clipped. With 100 rows it starts at 96 and asks for 4. If libjpeg
        // returns fewer rows than asked, the next pass starts from the updated output_scanline and
        // points at the rows still owed.
        const int count = std::min<int>(Batch, int(cinfo->output_height) - first);
        for (int i = 0; i < count; ++i) rows[i] = out.Row(first + i);
        jpeg_read_scanlines(cinfo, rows, JDIMENSION(count));
    }
}

// Runs inside JpegErrorManager::Run: no objects with destructors here.
void DecodeBody(j_decompress_ptr cinfo, Dib& out, int scaleDenom, bool fastDct)
{
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    jpeg_read_header(cinfo, TRUE);
    // The product is taken in 64 bits, because 65535 x 65535 overflows an int. The check comes
    // before jpeg_start_decompress allocates anything.
    if (int64_t(cinfo->image_width) * cinfo->image_height > Dib::MaxPixels)
        JpegErrorManager::Fail(common, "Image too large");
    cinfo->scale_num = 1;
    cinfo->scale_denom = unsigned(scaleDenom);
    cinfo->dct_method = fastDct ? JDCT_IFAST : JDCT_ISLOW;
    cinfo->do_fancy_upsampling = fastDct ? FALSE : TRUE;
    // CMYK and YCCK files come out of libjpeg as CMYK and are converted row by row. Every other
    // colour space, including grayscale, is asked directly for three-byte B,G,R output.
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    // Every row is overwritten, so a bitmap of the right size (the usual case
    // for the next photo of the same camera) is reused without clearing it.
    const int width = int(cinfo->output_width), height = int(cinfo->output_height);
    // A bitmap that already has the output size is kept. If resizing fails, the decode is ended
    // like any libjpeg error.
    if ((out.Width() != width || out.Height() != height) && !out.SetSizeToOverwrite(width, height))
        JpegErrorManager::Fail(common, "Image too large");
    if (cmyk)
        ReadCmykRows(cinfo, out);
    else
        ReadBgrRows(cinfo, out);
    jpeg_finish_decompress(cinfo);
}

using SourceSetup = void (*)(j_decompress_ptr, const void*);

bool DecodeWith(SourceSetup setup, const void* source, Dib& out, int scaleDenom, bool fastDct,
                QString* error)
{
    // Only these four denominators are accepted. Any other leaves out cleared and names the value
    // in the error text.
    if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8) {
        if (error) *error = QStringLiteral("Unsupported scale 1/%1").arg(scaleDenom);
        out.Clear();
        return false;
    }
    // The decompressor and the progress struct live outside Run's body, so a jump out of the body
    // skips no destructor, and libjpeg's memory is released when the decompressor goes out of
    // scope.
    JpegDecompressor d;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = &CheckProgress;
    bool ok = false;
    try {
        ok = d.errors.Run([&] {
            d.cinfo.progress = &progress;
            setup(&d.cinfo, source);
            DecodeBody(&d.cinfo, out, scaleDenom, fastDct);
        });
        // A file that ran out before one whole row counts as a failure. A file cut later still
        // succeeds with the rows it had.
        ok = ok && !d.errors.NothingBeforeEnd();
    } catch (const std::bad_alloc&) {
        if (error) *error = QStringLiteral("Out of memory");
        out.Clear();
        return false;
    }
    if (!ok) {
        if (error) *error = d.errors.Message();
        out.Clear();
    }
    return ok;
}

void SetupFileSource(j_decompress_ptr cinfo, const void* file)
{
    jpeg_stdio_src(cinfo, static_cast<std::FILE*>(const_cast<void*>(file)));
}

void SetupMemorySource(j_decompress_ptr cinfo, const void* data)
{
    const auto* bytes = static_cast<const QByteArray*>(data);
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes->constData()),
                 static_cast<unsigned long>(bytes->size()));
}

// Collects the compressed bytes in a QByteArray. (libjpeg's own memory
// destination leaks its buffer when compression fails half way.)
struct ByteArrayDestination {
    // The chunk is 64 KiB inside the struct, so Encode puts the struct on the heap. base is the
    // first member, which lets Of cast libjpeg's dest pointer back to the struct.
    static constexpr size_t ChunkSize = 64 * 1024;
    jpeg_destination_mgr base{};
    QByteArray* output = nullptr;
    JOCTET chunk[ChunkSize];

    static ByteArrayDestination* Of(j_compress_ptr cinfo)
    {
        return reinterpret_cast<ByteArrayDestination*>(cinfo->dest);
    }
    static void Init(j_compress_ptr cinfo)
    {
        ByteArrayDestination* self = Of(cinfo);
        self->base.next_output_byte = self->chunk;
        self->base.free_in_buffer = ChunkSize;
    }
    static boolean Empty(j_compress_ptr cinfo)
    {
        ByteArrayDestination* self = Of(cinfo);
        // libjpeg calls this only when the chunk is full, so all ChunkSize bytes are appended.
        // Returning TRUE tells libjpeg to go on instead of suspending.
        self->output->append(reinterpret_cast<const char*>(self->chunk), ChunkSize);
        Init(cinfo);
        return TRUE;
    }
    static void Term(j_compress_ptr cinfo)
    {
        ByteArrayDestination* self = Of(cinfo);
        // Only the used part of the last chunk is kept. With 1000 bytes still free, 65536 - 1000 =
        // 64536 bytes are appended.
        const size_t used = ChunkSize - self->base.free_in_buffer;
        self->output->append(reinterpret_cast<const char*>(self->chunk), qsizetype(used));
    }
};

void EncodeBody(j_compress_ptr cinfo, const Dib& image, int quality, const QByteArray& exif,
                const JpegCodec::RowGate& beforeRow)
{
    cinfo->image_width = JDIMENSION(image.Width());
    cinfo->image_height = JDIMENSION(image.Height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    // The quality is clamped, so 0 becomes 1 and 150 becomes 100. TRUE forces baseline
    // quantisation tables.
    jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
    // An Exif file begins with its APP1 segment instead of a JFIF header.
    if (!exif.isEmpty()) cinfo->write_JFIF_header = FALSE;
    // write_JFIF_header has to be cleared after jpeg_set_defaults, which sets it, and before this
    // call, which writes the headers.
    jpeg_start_compress(cinfo, TRUE);
    // Written right after jpeg_start_compress and before any row, so the APP1 segment directly
    // follows SOI.
    if (!exif.isEmpty())
        jpeg_write_marker(cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    while (cinfo->next_scanline < cinfo->image_height) {
        // The gate runs before each row is read, so it can wait until that row is final.
        if (beforeRow) beforeRow(int(cinfo->next_scanline));
        // libjpeg's row pointer type is not const, hence the cast.
        JSAMPROW row = const_cast<uint8_t*>(image.Row(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

}  // namespace

namespace JpegCodec {

bool Decode(const QString& path, Dib& out, int scaleDenom, bool fastDct, QString* error)
{
    // FileCloser closes the file on every return, after DecodeWith has finished with it.
    FileCloser file{OpenForReading(path)};
    if (!file.file) {
        out.Clear();
        if (error) *error = QStringLiteral("Cannot open file");
        return false;
    }
    return DecodeWith(&SetupFileSource, file.file, out, scaleDenom, fastDct, error);
}

bool DecodeData(const QByteArray& data, Dib& out, int scaleDenom, bool fastDct, QString* error)
{
    return DecodeWith(&SetupMemorySource, &data, out, scaleDenom, fastDct, error);
}

// Reads only the header, without the scan cap or stop polling, so a file cut after its header
// still yields a size.
bool ReadSize(const QString& path, int& width, int& height)
{
    FileCloser file{OpenForReading(path)};
    if (!file.file) return false;
    JpegDecompressor d;
    const bool ok = d.errors.Run([&] {
        jpeg_stdio_src(&d.cinfo, file.file);
        jpeg_read_header(&d.cinfo, TRUE);
    });
    if (!ok) return false;
    width = int(d.cinfo.image_width);
    height = int(d.cinfo.image_height);
    return true;
}

QByteArray Encode(const Dib& image, int quality, const QByteArray& exifApp1Payload, const RowGate& beforeRow)
{
    // An empty picture or an oversized payload is refused before any libjpeg work is done.
    if (image.IsEmpty() || exifApp1Payload.size() > MaxApp1Payload) return {};
    QByteArray output;
    // The output is reserved at one byte per eight pixels, so a 4000 x 3000 picture starts with
    // 1,500,000 bytes.
    output.reserve(qsizetype(image.Width()) * image.Height() / 8);
    JpegCompressor c;
    auto destination = std::make_unique<ByteArrayDestination>();
    destination->output = &output;
    destination->base.init_destination = &ByteArrayDestination::Init;
    destination->base.empty_output_buffer = &ByteArrayDestination::Empty;
    destination->base.term_destination = &ByteArrayDestination::Term;
    const bool ok = c.errors.Run([&] {
        c.cinfo.dest = &destination->base;
        EncodeBody(&c.cinfo, image, quality, exifApp1Payload, beforeRow);
    });
    // destination is destroyed before c, so the pointer is cleared first and never left dangling
    // in cinfo.
    c.cinfo.dest = nullptr;  // ours, not libjpeg's to release
    // On failure, whatever partial bytes were collected are discarded.
    if (!ok) return {};
    return output;
}

bool EncodeToFile(const QString& path, const Dib& image, int quality,
                  const QByteArray& exifApp1Payload)
{
    const QByteArray bytes = Encode(image, quality, exifApp1Payload);
    // An empty encoding means failure, so nothing is written and the old file stays as it was.
    return !bytes.isEmpty() && WriteFileAtomically(path, bytes);
}

}  // namespace JpegCodec
