/*
 * Writes small test pictures in PNG, GIF, WebP, HEIF, JPEG XL and TIFF that all carry the same
 * four-quadrant pattern taken from QuadrantColours, or GreyQuadrants for grey kinds, and checks a
 * decoded Dib against that pattern. QuadrantOf maps a pixel to its quadrant, and RgbaPixels builds
 * the shared row-major RGBA buffer that the PNG, WebP and JPEG XL writers encode. Each writer
 * drives its library directly and returns false if any library step fails, though it still closes
 * or releases what it opened. A test writes a fixture, decodes it with the code under test, then
 * passes the result to QuadrantMismatch.
 */
#include "plugins/FormatFixtures.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <QImage>
#include <gif_lib.h>
#include <jxl/encode.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <vector>
#include <webp/encode.h>

// The HEVC encoder that makes the HEIC fixtures keeps a few blocks of every
// encoder it ran until the process ends (inside libx265; libheif's release
// does not free them). The leak checker of the sanitizer run is told about
// that one library, which only the fixtures use; everything else stays
// checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

namespace {

// Quadrants are numbered 0 top-left, 1 top-right, 2 bottom-left and 3 bottom-right. For a 32x32
// picture, (20,5) gives 0*2+1 = 1. Coordinates past the right or bottom edge still map to quadrant
// 1, 2 or 3.
int QuadrantOf(int x, int y, int width, int height) { return (y >= height / 2) * 2 + (x >= width / 2); }

// Returns FixtureWidth*FixtureHeight*4 bytes in R,G,B,A order, row by row. Alpha is 255 everywhere
// except the cleared region, and that region is only cleared when alpha is true.
std::vector<uint8_t> RgbaPixels(bool alpha)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < FixtureHeight; ++y)
        for (int x = 0; x < FixtureWidth; ++x) {
            const Rgb c = QuadrantColourAt(x, y);
            // The left half of the top-left quadrant is fully clear.
            const bool clear = alpha && y < FixtureHeight / 2 && x < FixtureWidth / 4;
            pixels.insert(pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(clear ? 0 : 255)});
        }
    return pixels;
}

// Fails if the file cannot be opened or if fewer than size bytes are written.
bool WriteBytes(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

}  // namespace

Rgb QuadrantColourAt(int x, int y, int width, int height) { return QuadrantColours[QuadrantOf(x, y, width, height)]; }

// Returns an empty string when every quadrant matches. Otherwise it returns one clause per failing
// quadrant, or "no picture" for an empty Dib. The Dib rows are read as three bytes per pixel
// stored blue, green, red, so p[2] is compared with red.
QString QuadrantMismatch(const Dib& dib, const std::array<Rgb, 4>& expected, int tolerance)
{
    if (dib.IsEmpty()) return QStringLiteral("no picture");
    QString why;
    for (int q = 0; q < 4; ++q) {
        // Samples 3/8 of the way across each quadrant, which is right of the cleared strip in
        // quadrant 0. For a width of 64, quadrant 0 is sampled at x=24 and quadrant 1 at x=56. The
        // y value is the middle of the quadrant's height.
        const int x = (q % 2) * dib.Width() / 2 + dib.Width() / 4 + dib.Width() / 8;
        const int y = (q / 2) * dib.Height() / 2 + dib.Height() / 4;
        const uint8_t* p = dib.Row(y) + x * 3;
        const Rgb e = expected[q];
        if (std::abs(p[2] - e.r) > tolerance || std::abs(p[1] - e.g) > tolerance || std::abs(p[0] - e.b) > tolerance)
            why += QStringLiteral("quadrant %1 at (%2,%3): %4,%5,%6 not %7,%8,%9; ")
                       .arg(q).arg(x).arg(y).arg(p[2]).arg(p[1]).arg(p[0]).arg(e.r).arg(e.g).arg(e.b);
    }
    return why;
}

bool WritePng(const QString& path, PngKind kind)
{
    const std::vector<uint8_t> rgba = RgbaPixels(kind == PngKind::AlphaHalfClear);
    // The QImage wraps rgba without owning it, so every branch saves a converted image or a copy
    // while rgba is still alive.
    QImage image(rgba.data(), FixtureWidth, FixtureHeight, FixtureWidth * 4, QImage::Format_RGBA8888);
    switch (kind) {
    case PngKind::Rgb: return image.convertToFormat(QImage::Format_RGB888).save(path, "PNG");
    case PngKind::AlphaHalfClear: return image.copy().save(path, "PNG");
    case PngKind::Grey16: {
        QImage grey(FixtureWidth, FixtureHeight, QImage::Format_Grayscale16);
        for (int y = 0; y < FixtureHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(grey.scanLine(y));
            // Multiplying by 257 stretches 8 bits to 16 bits exactly, so 255 becomes 65535 and 128
            // becomes 32896.
            for (int x = 0; x < FixtureWidth; ++x) row[x] = uint16_t(GreyQuadrants[QuadrantOf(x, y, FixtureWidth, FixtureHeight)].r * 257);
        }
        return grey.save(path, "PNG");
    }
    case PngKind::Palette: {
        QList<QRgb> table;
        for (const Rgb& c : QuadrantColours) table << qRgb(c.r, c.g, c.b);
        // The table holds only the four quadrant colours, so each pixel maps to its quadrant's
        // index.
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, table);
        // The format is checked so that a failed conversion gives false instead of a saved file in
        // some other format.
        return indexed.format() == QImage::Format_Indexed8 && indexed.save(path, "PNG");
    }
    }
    // Reached only for a PngKind value that no case above handles.
    return false;
}

bool WriteGif(const QString& path, bool interlaced, bool transparent)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif) return false;
    // The map has eight entries. Entries 0 to 3 are the quadrant colours, 4 is the transparent
    // index, and 5 to 7 stay zero, which is black.
    GifColorType colours[8] = {};
    for (int q = 0; q < 4; ++q)
        colours[q] = {GifByteType(QuadrantColours[q].r), GifByteType(QuadrantColours[q].g), GifByteType(QuadrantColours[q].b)};
    colours[4] = {1, 2, 3};  // the transparent entry
    ColorMapObject* map = GifMakeMapObject(8, colours);
    bool ok = EGifPutScreenDesc(gif, FixtureWidth, FixtureHeight, 8, 0, map) == GIF_OK;
    // Selects GIF89, the version that carries the graphics control extensions written per frame.
    EGifSetGifVersion(gif, true);
    // Writes one frame. The first frame holds the quadrants, with a 4x4 top-left block at index 4
    // when transparent. The second frame is entirely index 5. Once ok turns false, every later
    // library call in the frame is skipped.
    auto frame = [&](bool first) {
        if (transparent) {
            GraphicsControlBlock gcb{};
            gcb.TransparentColor = 4;
            gcb.DelayTime = 10;
            GifByteType ext[4];
            // The extension gives index 4 as transparent and a delay of 10 hundredths of a second.
            // It has to come before the image descriptor it applies to.
            const size_t n = EGifGCBToExtension(&gcb, ext);
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, 0, 0, FixtureWidth, FixtureHeight, interlaced, nullptr) == GIF_OK;
        // Rows go out in the order the frame stores them.
        std::vector<int> order;
        // These are GIF's four interlace passes. With a height of 16 the order is 0,8 then 4,12
        // then 2,6,10,14, then the odd rows.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
            for (int y = interlaced ? start[pass] : 0; y < FixtureHeight; y += interlaced ? step[pass] : 1) order.push_back(y);
        std::vector<GifPixelType> line(FixtureWidth);
        for (int y : order) {
            for (int x = 0; x < FixtureWidth; ++x)
                line[size_t(x)] = first ? GifPixelType(transparent && x < 4 && y < 4 ? 4 : QuadrantOf(x, y, FixtureWidth, FixtureHeight)) : 5;
            ok = ok && EGifPutLine(gif, line.data(), FixtureWidth) == GIF_OK;
        }
    };
    frame(true);
    frame(false);
    // The file is closed even after an earlier failure so the handle is released. A close failure
    // also makes the result false.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    // The colour map is freed only after the file is closed.
    GifFreeMapObject(map);
    return ok;
}

bool WriteWebp(const QString& path, bool lossless, bool alpha)
{
    const std::vector<uint8_t> rgba = RgbaPixels(alpha);
    uint8_t* out = nullptr;
    // Lossy encoding uses quality 90. The stride is four bytes per pixel because the input is the
    // RGBA buffer.
    const size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), FixtureWidth, FixtureHeight, FixtureWidth * 4, &out)
                                 : WebPEncodeRGBA(rgba.data(), FixtureWidth, FixtureHeight, FixtureWidth * 4, 90, &out);
    const bool ok = size > 0 && WriteBytes(path, out, size);
    // out is freed whether encoding or writing succeeded or not.
    WebPFree(out);
    return ok;
}

bool WriteHeif(const QString& path, HeifCodec codec, int orientation, const QByteArray& icc)
{
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The chain stops at the first failing step. The cleanup below releases only the objects that
    // were actually created.
    bool ok = heif_context_get_encoder_for_format(ctx, codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1, &encoder).code == heif_error_Ok &&
              heif_image_create(FixtureWidth, FixtureHeight, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, FixtureWidth, FixtureHeight, 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < FixtureHeight; ++y)
            for (int x = 0; x < FixtureWidth; ++x) {
                const Rgb c = QuadrantColourAt(x, y);
                // Rows are addressed through the stride libheif reports, which may be larger than
                // width*3.
                uint8_t* p = plane + y * stride + x * 3;
                p[0] = uint8_t(c.r); p[1] = uint8_t(c.g); p[2] = uint8_t(c.b);
            }
        if (!icc.isEmpty())
            ok = heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size())).code == heif_error_Ok;
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The orientation value is passed through unchanged as heif_orientation.
        options->image_orientation = heif_orientation(orientation);
        ok = ok && heif_context_encode_image(ctx, image, encoder, options, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(ctx, QFile::encodeName(path).constData()).code == heif_error_Ok;
        heif_encoding_options_free(options);
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(ctx);
    return ok;
}

namespace {

// A non-empty ICC profile takes precedence over p3. Without one, the encoding is sRGB with colour
// channels, and its primaries become P3 when p3 is set.
bool SetJxlColour(JxlEncoder* encoder, const JxlKind& k)
{
    if (!k.icc.isEmpty())
        return JxlEncoderSetICCProfile(encoder, reinterpret_cast<const uint8_t*>(k.icc.constData()), size_t(k.icc.size())) ==
               JXL_ENC_SUCCESS;
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    if (k.p3) colour.primaries = JXL_PRIMARIES_P3;
    return JxlEncoderSetColorEncoding(encoder, &colour) == JXL_ENC_SUCCESS;
}

// Starts with 4 KiB and doubles the buffer each time the encoder asks for more. The write offset
// is saved before each resize because resizing may move the data. For example, if 4096 bytes are
// filled, the buffer grows to 8192 and next resumes at 4096.
bool WriteJxlOutput(JxlEncoder* encoder, const QString& path)
{
    std::vector<uint8_t> out(4096);
    uint8_t* next = out.data();
    size_t avail = out.size();
    JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
    while ((status = JxlEncoderProcessOutput(encoder, &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const size_t used = size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        avail = out.size() - used;
    }
    return status == JXL_ENC_SUCCESS && WriteBytes(path, out.data(), size_t(next - out.data()));
}

}  // namespace

// The container choice, the basic info and the colour encoding are all set before the frame
// settings are created, and every frame is added before the input is closed.
bool WriteJxl(const QString& path, const JxlKind& k)
{
    JxlEncoder* encoder = JxlEncoderCreate(nullptr);
    if (!encoder) return false;
    JxlBasicInfo basic;
    JxlEncoderInitBasicInfo(&basic);
    basic.xsize = FixtureWidth;
    basic.ysize = FixtureHeight;
    basic.bits_per_sample = 8;
    basic.num_color_channels = 3;
    // Lossy frames do not keep the original colour profile.
    basic.uses_original_profile = !k.lossy;
    basic.orientation = JxlOrientation(k.orientation);
    basic.have_animation = k.animated;
    // At 10 ticks per second, each one-tick frame lasts a tenth of a second.
    basic.animation.tps_numerator = 10;
    basic.animation.tps_denominator = 1;
    JxlEncoderFrameSettings* settings = nullptr;
    bool ok = JxlEncoderUseContainer(encoder, k.container) == JXL_ENC_SUCCESS &&
              JxlEncoderSetBasicInfo(encoder, &basic) == JXL_ENC_SUCCESS && SetJxlColour(encoder, k) &&
              (settings = JxlEncoderFrameSettingsCreate(encoder, nullptr)) &&
              (k.lossy ? JxlEncoderSetFrameDistance(settings, 0.1f) : JxlEncoderSetFrameLossless(settings, JXL_TRUE)) ==
                  JXL_ENC_SUCCESS;
    const std::vector<uint8_t> rgba = RgbaPixels(false);
    std::vector<uint8_t> rgb;
    // Drops every fourth byte, the alpha, to give packed RGB that matches rgbFormat.
    for (size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) rgb.push_back(rgba[i]);
    const JxlPixelFormat rgbFormat{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (int frame = 0; ok && frame < (k.animated ? 2 : 1); ++frame) {
        if (k.animated) {
            JxlFrameHeader header;
            JxlEncoderInitFrameHeader(&header);
            header.duration = 1;
            ok = JxlEncoderSetFrameHeader(settings, &header) == JXL_ENC_SUCCESS;
        }
        // The second animation frame is all black.
        if (frame == 1) std::fill(rgb.begin(), rgb.end(), 0);
        ok = ok && JxlEncoderAddImageFrame(settings, &rgbFormat, rgb.data(), rgb.size()) == JXL_ENC_SUCCESS;
    }
    // The input must be closed before the output is drained, or encoding does not finish.
    JxlEncoderCloseInput(encoder);
    ok = ok && WriteJxlOutput(encoder, path);
    JxlEncoderDestroy(encoder);
    return ok;
}

bool WriteTiff(const QString& path, const TiffKind& k)
{
    // Silences libtiff warnings for the whole process, not only for this file.
    TIFFSetWarningHandler(nullptr);
    // Mode "w8" writes BigTIFF instead of classic TIFF.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), k.big ? "w8" : "w");
    if (!t) return false;
    const int samples = k.grey || k.palette ? 1 : 3;
    const int bits = k.sixteenBit ? 16 : 8;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, FixtureWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, FixtureHeight);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, k.palette ? PHOTOMETRIC_PALETTE : k.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, k.compression);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<uint16_t> red(256), green(256), blue(256);
    if (k.palette) {
        // Only the first four entries are set, to the quadrant colours scaled to the 16-bit range
        // the colour map uses. All other entries stay zero.
        for (int q = 0; q < 4; ++q) {
            red[size_t(q)] = uint16_t(QuadrantColours[q].r * 257);
            green[size_t(q)] = uint16_t(QuadrantColours[q].g * 257);
            blue[size_t(q)] = uint16_t(QuadrantColours[q].b * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    // One sample of pixel (x, y), channel c, at the file's bit depth.
    auto sample = [&](int x, int y, int c) -> uint16_t {
        const int q = QuadrantOf(x, y, FixtureWidth, FixtureHeight);
        // A palette pixel stores its quadrant number as the index. A grey pixel uses the red value
        // of GreyQuadrants. An RGB pixel picks the colour channel c.
        const int v = k.palette ? q : k.grey ? GreyQuadrants[q].r : (c == 0 ? QuadrantColours[q].r : c == 1 ? QuadrantColours[q].g : QuadrantColours[q].b);
        return uint16_t(k.sixteenBit ? v * 257 : v);
    };
    auto put = [&](std::vector<uint8_t>& buffer, size_t at, uint16_t v) {
        // 16-bit samples are copied in the machine's byte order.
        if (k.sixteenBit) std::memcpy(&buffer[at * 2], &v, 2);
        else buffer[at] = uint8_t(v);
    };
    bool ok = true;
    const int bytesPerSample = bits / 8;
    if (k.tiled) {
        const int tile = 16;
        TIFFSetField(t, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, tile);
        // The buffer holds one whole tile. Tiles that cross the right or bottom edge are filled
        // from coordinates beyond the picture.
        std::vector<uint8_t> buffer(size_t(tile * tile * samples * bytesPerSample));
        for (int ty = 0; ty < FixtureHeight; ty += tile)
            for (int tx = 0; tx < FixtureWidth; tx += tile) {
                for (int y = 0; y < tile; ++y)
                    for (int x = 0; x < tile; ++x)
                        for (int c = 0; c < samples; ++c) put(buffer, size_t((y * tile + x) * samples + c), sample(tx + x, ty + y, c));
                // TIFFWriteTile returns -1 on failure.
                ok = ok && TIFFWriteTile(t, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8);
        std::vector<uint8_t> row(size_t(FixtureWidth * samples * bytesPerSample));
        for (int y = 0; y < FixtureHeight; ++y) {
            for (int x = 0; x < FixtureWidth; ++x)
                for (int c = 0; c < samples; ++c) put(row, size_t(x * samples + c), sample(x, y, c));
            // Scanlines are written in increasing y, which is the order TIFFWriteScanline expects
            // here. It returns 1 on success.
            ok = ok && TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
        }
    }
    // The file is closed even after a failure, which also flushes any pending data.
    TIFFClose(t);
    return ok;
}
