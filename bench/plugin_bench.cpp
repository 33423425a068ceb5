// Opening a 12 MP photo through the plug-in host (worker process, plug-in,
// bitmap check, rows handed over to the viewer) against the format's own
// library decoding the same file in this process: HEIC with libheif, WebP
// with libwebp, PNG with libpng, JPEG XL with libjxl (on as many threads as
// it suggests, as the plug-in does). Prints the ratios; target 1.2x or less.
// And a camera RAW (a DNG) whose 24 MP JPEG preview is what the view shows,
// through the host, against libjpeg decoding that JPEG alone: target 1.3x.
// And the same 24 MP sensor developed from every photosite (AHD), as a zoom
// to 100 % asks, in three rounds against the same libjpeg decode.

#include "BenchSupport.h"
#include "decode/DecodeDetail.h"
#include "decode/PluginHost.h"
#include "support/PhotoFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/resizable_parallel_runner.h>
#include <libheif/heif.h>
#include <png.h>
#include <vector>
#include <webp/decode.h>
#include <webp/encode.h>

namespace {

// Writes one synthetic 4000 x 3000 photo as HEIC, WebP, PNG and JPEG XL files in a temporary
// folder, then times the plug-in host decoding each file against the format's library decoding it
// in this process. Rounds alternate between the two paths, and the medians are compared. RgbOf
// supplies the packed RGB buffer that every writer expects. Each library decode returns a byte
// count, with zero meaning failure. After the four formats, RawPreview writes preview.jpg and a
// DNG around it, and RawWholeSensor reads that same preview.jpg back, so the two must run in that
// order; a single PluginHost serves every decode.
constexpr int Width = 4000, Height = 3000, Rounds = 7;

// Reads three bytes per pixel from each Dib row and swaps the first and third while copying. The
// result has no row padding, which the writers depend on: they pass a stride of Width * 3 or 0.
std::vector<uint8_t> RgbOf(const Dib& photo)
{
    // The first factor is widened to size_t so the product is computed in size_t; for 4000 x 3000
    // it is 36,000,000 bytes.
    std::vector<uint8_t> rgb(size_t(photo.Width()) * photo.Height() * 3);
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            const uint8_t* p = photo.Row(y) + x * 3;
            uint8_t* q = &rgb[(size_t(y) * photo.Width() + x) * 3];
            q[0] = p[2]; q[1] = p[1]; q[2] = p[0];
        }
    return rgb;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteHeic(const QString& path, const std::vector<uint8_t>& rgb)
{
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The && chain stops at the first call that fails. Whatever was already allocated is still
    // released at the end, because image and encoder start as nullptr.
    bool ok = heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(Width, Height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, Width, Height, 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Copied row by row because the plane's stride, returned by libheif, may be wider than
        // Width * 3.
        for (int y = 0; y < Height; ++y) std::copy_n(&rgb[size_t(y) * Width * 3], Width * 3, plane + size_t(y) * stride);
        heif_encoder_set_lossy_quality(encoder, 80);
        ok = heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(ctx, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(ctx);
    return ok;
}

bool WriteWebp(const QString& path, const std::vector<uint8_t>& rgb)
{
    uint8_t* out = nullptr;
    // A return of 0 means encoding failed. The result is checked before anything is written, and
    // out is freed on both paths.
    const size_t size = WebPEncodeRGB(rgb.data(), Width, Height, Width * 3, 80, &out);
    QFile f(path);
    const bool ok = size > 0 && f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<char*>(out), qint64(size)) == qint64(size);
    WebPFree(out);
    return ok;
}

bool WritePng(const QString& path, const std::vector<uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = Width;
    image.height = Height;
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 lets libpng derive the packed stride from width and format.
    return png_image_write_to_file(&image, QFile::encodeName(path).constData(), 0, rgb.data(), 0, nullptr) != 0;
}

// Lossy at distance 1 (libjxl's default), effort 3 to keep the writing short.
bool WriteJxl(const QString& path, const std::vector<uint8_t>& rgb)
{
    JxlEncoder* encoder = JxlEncoderCreate(nullptr);
    JxlBasicInfo basic;
    JxlEncoderInitBasicInfo(&basic);
    basic.xsize = Width;
    basic.ysize = Height;
    basic.bits_per_sample = 8;
    basic.num_color_channels = 3;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlEncoderFrameSettings* settings = nullptr;
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    // The frame settings are created inside the chain. If any step fails, ok is false and the
    // output loop below never runs.
    bool ok = encoder && JxlEncoderSetBasicInfo(encoder, &basic) == JXL_ENC_SUCCESS &&
              JxlEncoderSetColorEncoding(encoder, &srgb) == JXL_ENC_SUCCESS &&
              (settings = JxlEncoderFrameSettingsCreate(encoder, nullptr)) &&
              JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 3) == JXL_ENC_SUCCESS &&
              JxlEncoderAddImageFrame(settings, &format, rgb.data(), rgb.size()) == JXL_ENC_SUCCESS;
    JxlEncoderCloseInput(encoder);
    // The buffer starts at 1 MiB and doubles each time the encoder reports it needs more room.
    // Only the part already written is kept: after a full first pass, used is 1,048,576, the
    // buffer grows to 2,097,152, and next resumes at offset 1,048,576 with 1,048,576 bytes
    // available.
    std::vector<uint8_t> out(1 << 20);
    uint8_t* next = out.data();
    size_t avail = out.size();
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    while (ok && (status = JxlEncoderProcessOutput(encoder, &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
        // The offset is saved before resizing, because resize may move the data and invalidate
        // next.
        const size_t used = size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        avail = out.size() - used;
    }
    JxlEncoderDestroy(encoder);
    QFile f(path);
    // The bytes actually produced, from the start of the buffer to where the encoder stopped.
    const qint64 size = qint64(next - out.data());
    return ok && status == JXL_ENC_SUCCESS && f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(out.data()), size) == size;
}

// The libraries on their own: the file read and decoded to 8-bit RGB.
size_t LibheifDecode(const QByteArray& path)
{
    heif_context* ctx = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    size_t bytes = 0;
    if (heif_context_read_from_file(ctx, path.constData(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code == heif_error_Ok) {
        int stride = 0;
        // Counts the decoded plane as stride times Height, padding included, without copying it.
        // The caller only needs a non-zero value to treat the decode as successful.
        bytes = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride) ? size_t(stride) * Height : 0;
    }
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(ctx);
    return bytes;
}

size_t LibwebpDecode(const QString& path)
{
    const QByteArray data = ReadFile(path);
    int w = 0, h = 0;
    uint8_t* rgb = WebPDecodeRGB(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), &w, &h);
    WebPFree(rgb);
    // Reports w * h * 3 only when decoding produced a buffer; the dimensions come from the file.
    return rgb ? size_t(w) * h * 3 : 0;
}

size_t LibpngDecode(const QByteArray& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.constData())) return 0;
    image.format = PNG_FORMAT_RGB;
    // With PNG_FORMAT_RGB set just before, the size is three bytes per pixel over the whole image.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok ? rgb.size() : 0;
}

size_t LibjxlDecode(const QString& path)
{
    const QByteArray data = ReadFile(path);
    JxlDecoder* dec = JxlDecoderCreate(nullptr);
    void* runner = JxlResizableParallelRunnerCreate(nullptr);
    JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
    JxlDecoderSetParallelRunner(dec, JxlResizableParallelRunner, runner);
    JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    JxlDecoderCloseInput(dec);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> rgb;
    size_t bytes = 0;
    // Runs libjxl's event loop until the full image arrives or any other status appears.
    for (bool done = false; !done;) {
        switch (JxlDecoderProcessInput(dec)) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            JxlDecoderGetBasicInfo(dec, &info);
            // Sets the thread count from the decoder's own suggestion for this image size,
            // matching what the plug-in does.
            JxlResizableParallelRunnerSetThreads(runner, JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            JxlDecoderImageOutBufferSize(dec, &format, &bytes);
            // The output buffer is sized by the decoder for the requested 3-channel 8-bit format,
            // and that size becomes the return value.
            rgb.resize(bytes);
            JxlDecoderSetImageOutBuffer(dec, &format, rgb.data(), rgb.size());
            break;
        case JXL_DEC_FULL_IMAGE: done = true; break;
        // Errors and any unexpected event end the loop and report 0.
        default: bytes = 0; done = true; break;
        }
    }
    JxlResizableParallelRunnerDestroy(runner);
    JxlDecoderDestroy(dec);
    return bytes;
}

// A 24 MP DNG shown by its JPEG preview, against libjpeg decoding that JPEG.
int RawPreview(const QTemporaryDir& dir, PluginHost& host)
{
    constexpr int RawWidth = 6000, RawHeight = 4000;
    const QString jpeg = dir.filePath("preview.jpg"), dng = dir.filePath("photo.dng");
    QFile preview(jpeg);
    // The 6000 x 4000 JPEG is written first, then its bytes are embedded as the DNG's preview.
    if (!WriteTestPhoto(jpeg, RawWidth, RawHeight) || !preview.open(QIODevice::ReadOnly) ||
        !WriteDngWithJpegPreview(dng, preview.readAll(), RawWidth, RawHeight)) {
        std::fprintf(stderr, "could not write the DNG\n");
        return 1;
    }
    const QByteArray native = QFile::encodeName(jpeg);
    std::vector<uint8_t> pixels;
    Dib out;
    // An untimed first decode through each path also verifies the host's result. A width of 6000
    // shows the host delivered the full-size preview.
    if (!host.Decode(dng, out) || out.Width() != RawWidth || PlainLibjpegDecode(native.constData(), pixels) == 0) {
        std::fprintf(stderr, "DNG preview: decoding failed (%d wide)\n", out.Width());
        return 1;
    }
    std::vector<double> viaHost, alone;
    // Host and libjpeg alternate in each round, so a change in machine load affects both alike.
    for (int i = 0; i < Rounds; ++i) {
        viaHost.push_back(TimeMs([&] { host.Decode(dng, out); }));
        alone.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), pixels); }));
    }
    const double h = Median(viaHost), a = Median(alone);
    std::printf("24 MP DNG by its JPEG preview through the plug-in host %7.1f ms, libjpeg alone on the preview %7.1f ms, "
                "ratio %.2f (target <= 1.3)\n", h, a, h / a);
    return 0;
}

// The whole 24 MP sensor developed through the host, against libjpeg
// decoding the preview alone.
int RawWholeSensor(const QTemporaryDir& dir, PluginHost& host)
{
    constexpr int RawWidth = 6000, RawHeight = 4000, DevelopRounds = 3;
    const QString jpeg = dir.filePath("preview.jpg"), dng = dir.filePath("sensor.dng");
    QFile preview(jpeg);
    // Reuses the preview.jpg written by RawPreview; opening it fails if that step has not run.
    if (!preview.open(QIODevice::ReadOnly) ||
        !WriteDngWithJpegPreview(dng, preview.readAll(), RawWidth, RawHeight, 1, RawWidth, RawHeight)) {
        std::fprintf(stderr, "could not write the 24 MP sensor DNG\n");
        return 1;
    }
    const QByteArray native = QFile::encodeName(jpeg);
    std::vector<uint8_t> pixels;
    Dib out;
    // The scope object lives until the function returns, so it covers every Decode in the loop
    // below.
    const DecodeDetail::Scope whole(DecodeDetail::Level::WholeSensor);
    std::vector<double> developed, alone;
    // Only three rounds, so the median is the middle of three.
    for (int i = 0; i < DevelopRounds; ++i) {
        developed.push_back(TimeMs([&] { host.Decode(dng, out); }));
        alone.push_back(TimeMs([&] { PlainLibjpegDecode(native.constData(), pixels); }));
        // Checked after every timed develop. Output smaller than 6000 x 4000 would mean the host
        // did not develop the whole sensor.
        if (out.Width() != RawWidth || out.Height() != RawHeight) {
            std::fprintf(stderr, "whole sensor: developed %d x %d\n", out.Width(), out.Height());
            return 1;
        }
    }
    const double d = Median(developed), a = Median(alone);
    std::printf("24 MP DNG developed from the whole sensor (AHD) through the plug-in host %7.1f ms, libjpeg alone on "
                "its preview %7.1f ms, ratio %.2f\n", d, a, d / a);
    return 0;
}

}  // namespace

int main()
{
    QTemporaryDir dir;
    const std::vector<uint8_t> rgb = RgbOf(SyntheticPhoto(Width, Height, 7));
    const QString heic = dir.filePath("photo.heic"), webp = dir.filePath("photo.webp"), png = dir.filePath("photo.png");
    const QString jxl = dir.filePath("photo.jxl");
    if (!WriteHeic(heic, rgb) || !WriteWebp(webp, rgb) || !WritePng(png, rgb) || !WriteJxl(jxl, rgb)) {
        std::fprintf(stderr, "could not write the test photos\n");
        return 1;
    }
    // KUVOLIA_BUILD_DIR gives both the location of the KuvoliaSpiHost worker and the directory
    // searched for plug-in files.
    const QString build = QStringLiteral(KUVOLIA_BUILD_DIR);
    PluginHost host(build + QStringLiteral("/KuvoliaSpiHost"), FindPluginFiles({build}));

    const struct {
        const char* name;
        QString path;
        std::function<size_t()> library;
    } formats[] = {
        {"HEIC (libheif)", heic, [&] { return LibheifDecode(QFile::encodeName(heic)); }},
        {"WebP (libwebp)", webp, [&] { return LibwebpDecode(webp); }},
        {"PNG (libpng)", png, [&] { return LibpngDecode(QFile::encodeName(png)); }},
        {"JPEG XL (libjxl)", jxl, [&] { return LibjxlDecode(jxl); }},
    };
    for (const auto& f : formats) {
        Dib out;
        // One untimed decode per path warms caches and checks the result. The host must match
        // Width, and the library must return a non-zero count.
        if (!host.Decode(f.path, out) || out.Width() != Width || f.library() == 0) {
            std::fprintf(stderr, "%s: decoding failed\n", f.name);
            return 1;
        }
        // Interleaved, so that a change of machine load hits both alike.
        std::vector<double> viaHost, alone;
        for (int i = 0; i < Rounds; ++i) {
            viaHost.push_back(TimeMs([&] { host.Decode(f.path, out); }));
            alone.push_back(TimeMs([&] { f.library(); }));
        }
        // Sorting seven samples and taking index Rounds / 2, which is 3, gives the median.
        std::sort(viaHost.begin(), viaHost.end());
        std::sort(alone.begin(), alone.end());
        const double h = viaHost[Rounds / 2], a = alone[Rounds / 2];
        std::printf("12 MP %-15s through the plug-in host %7.1f ms, library alone %7.1f ms, ratio %.2f (target <= 1.2)\n",
                    f.name, h, a, h / a);
    }
    // RawWholeSensor runs only if RawPreview returned 0. The || yields true, and so exit status 1,
    // if either one fails.
    return RawPreview(dir, host) || RawWholeSensor(dir, host);
}
