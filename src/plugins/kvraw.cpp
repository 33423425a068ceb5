// Camera RAW plug-in on LibRaw (DNG, CR2, CR3, NEF, ARW, ORF, RAF, RW2, PEF,
// SRW and their kin). The picture is the embedded JPEG preview when the
// camera stored one of at least half the sensor's size: what the camera
// showed, in a fraction of a demosaic's time. Otherwise LibRaw develops the
// sensor data at half size with the camera's white balance. Asked for the
// whole sensor (SPI_WHOLE_SENSOR: a zoom to 100 %), it develops every
// photosite with the AHD demosaic. Upright as the RAW's own orientation says.
#include "plugins/PluginKit.h"

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <libraw/libraw.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const info[] = {
    SPI_VERSION_IMAGE, "Kuvolia camera RAW plug-in (LibRaw " LIBRAW_VERSION_STR ")",
    "*.dng;*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;*.sr2;*.orf;*.raf;*.rw2;*.rwl;*.pef;*.srw;*.x3f;*.3fr;*.erf;*.kdc;*.mrw",
    "Camera RAW"};

// RAW files are TIFF or other containers that other plug-ins also claim by
// their heads: this one answers for the RAW extensions only.
bool HasRawExtension(const char* path)
{
    if (!path) return false;
    const std::string name(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string ext = "*" + name.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string patterns = std::string(info[2]) + ';';
    return patterns.find(ext + ';') != std::string::npos;
}

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

void JpegSilent(j_common_ptr, int) {}

// LibRaw's orientation codes: 3 half a turn, 5 a quarter turn left, 6 a
// quarter turn right.
int32_t PlaceUpright(const std::vector<uint8_t>& bgr, int w, int h, int flip, spi::Output24& picture)
{
    const bool turned = flip == 5 || flip == 6;
    const int ow = turned ? h : w, oh = turned ? w : h;
    if (!picture.Make(ow, oh)) return SPI_NO_MEMORY;
    for (int y = 0; y < oh; ++y) {
        uint8_t* out = picture.Row(y);
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            if (flip == 3) sx = w - 1 - x, sy = h - 1 - y;
            else if (flip == 6) sx = y, sy = h - 1 - x;
            else if (flip == 5) sx = w - 1 - y, sy = x;
            const uint8_t* p = &bgr[(size_t(sy) * size_t(w) + size_t(sx)) * 3];
            out[x * 3] = p[0], out[x * 3 + 1] = p[1], out[x * 3 + 2] = p[2];
        }
    }
    return SPI_SUCCESS;
}

// Whether a preview is worth showing: at least half the sensor's long side
// (the sensor's sides are before turning; a preview may be stored either way).
bool BigEnough(int w, int h, int sensorLong) { return 2 * std::max(w, h) >= sensorLong; }

// A JPEG preview decoded upright: straight into the picture when stored
// upright or upside down, through a buffer when turned a quarter. False,
// with nothing kept, when the preview is broken or too small.
bool DecodeJpegUpright(const uint8_t* bytes, size_t size, int flip, int sensorLong, spi::Output24& picture,
                       int32_t& result)
{
    jpeg_decompress_struct c{};
    JpegError error;
    std::vector<uint8_t> bgr;
    c.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegFail;
    error.base.emit_message = JpegSilent;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    const int w = int(c.output_width), h = int(c.output_height);
    const bool quarter = flip == 5 || flip == 6;
    bool ready = spi::SizeAccepted(w, h) && c.output_components == 3 && BigEnough(w, h, sensorLong);
    if (ready && quarter) bgr.resize(size_t(w) * size_t(h) * 3);
    else if (ready) ready = picture.Make(w, h);
    if (!ready) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    while (c.output_scanline < c.output_height) {
        const int y = int(c.output_scanline);
        JSAMPROW row = quarter ? &bgr[size_t(y) * size_t(w) * 3] : picture.Row(flip == 3 ? h - 1 - y : y);
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    if (quarter) {
        result = PlaceUpright(bgr, w, h, flip, picture);
        return true;
    }
    for (int y = 0; flip == 3 && y < h; ++y) {  // rows were placed bottom first; now each row right to left
        uint8_t* row = picture.Row(y);
        for (int l = 0, r = w - 1; l < r; ++l, --r) std::swap_ranges(row + l * 3, row + l * 3 + 3, row + r * 3);
    }
    result = SPI_SUCCESS;
    return true;
}

// The embedded preview, when it is a JPEG or bitmap of at least half the
// sensor's size. False leaves the picture to the demosaic.
bool FromPreview(LibRaw& raw, spi::Output24& picture, int32_t& result)
{
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    if (raw.unpack_thumb() != LIBRAW_SUCCESS || !t.thumb) return false;
    const int sensorLong = std::max(s.width, s.height);
    if (t.tformat == LIBRAW_THUMBNAIL_JPEG)
        return DecodeJpegUpright(reinterpret_cast<const uint8_t*>(t.thumb), t.tlength, s.flip, sensorLong, picture,
                                 result);
    if (t.tformat != LIBRAW_THUMBNAIL_BITMAP || t.tcolors != 3 || size_t(t.twidth) * t.theight * 3 > t.tlength ||
        !BigEnough(t.twidth, t.theight, sensorLong))
        return false;
    const int w = t.twidth, h = t.theight;
    std::vector<uint8_t> bgr(t.thumb, t.thumb + size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i + 2 < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
    result = PlaceUpright(bgr, w, h, s.flip, picture);
    return true;
}

// The sensor data developed, at half size for a stand-in or from every
// photosite (LibRaw's AHD demosaic); LibRaw turns it upright itself.
int32_t Develop(LibRaw& raw, bool wholeSensor, spi::Output24& picture)
{
    raw.imgdata.params.half_size = wholeSensor ? 0 : 1;
    raw.imgdata.params.user_qual = 3;  // AHD
    raw.imgdata.params.use_camera_wb = 1;
    raw.imgdata.params.output_bps = 8;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS) return SPI_BROKEN_DATA;
    int error = 0;
    libraw_processed_image_t* image = raw.dcraw_make_mem_image(&error);
    if (!image) return SPI_BROKEN_DATA;
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> owned(image, LibRaw::dcraw_clear_mem);
    if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 8) return SPI_BROKEN_DATA;
    if (!picture.Make(image->width, image->height)) return SPI_NO_MEMORY;
    for (int y = 0; y < image->height; ++y)
        spi::RgbToBgr(image->data + size_t(y) * image->width * 3, image->width, picture.Row(y));
    return SPI_SUCCESS;
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return spi::Info(infono, buf, buflen, info, int(std::size(info)));
}

int32_t IsSupported(const char* path, const void*)
{
    return HasRawExtension(path);
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(buf) != LIBRAW_SUCCESS) return SPI_UNKNOWN_FORMAT;
    const libraw_image_sizes_t& s = raw->imgdata.sizes;
    const bool turned = s.flip == 5 || s.flip == 6;
    return spi::PictureInfo(turned ? s.height : s.width, turned ? s.width : s.height, 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    // LibRaw's state is large: on the heap, not the worker's stack.
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(buf) != LIBRAW_SUCCESS) return SPI_UNKNOWN_FORMAT;
    int32_t result = SPI_SUCCESS;
    const bool wholeSensor = (flag & SPI_WHOLE_SENSOR) != 0;
    // A preview given up half made is freed with its own picture.
    spi::Output24 preview;
    if (!wholeSensor && FromPreview(*raw, preview, result))
        return result == SPI_SUCCESS ? preview.HandOver(bitmapInfo, bits) : result;
    spi::Output24 developed;
    result = Develop(*raw, wholeSensor, developed);
    return result == SPI_SUCCESS ? developed.HandOver(bitmapInfo, bits) : result;
}
