// HEIF image plug-in on libheif: HEIC photos of phones (HEVC) and AVIF
// (AV1). The primary image, turned upright as its rotation and mirroring
// say; transparency over a white ground.
#include "plugins/PluginKit.h"

#include <libheif/heif.h>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia HEIF plug-in (libheif " LIBHEIF_VERSION ")",
                            "*.heic;*.heif;*.avif", "HEIF/AVIF"};

struct Primary {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    ~Primary()
    {
        if (image) heif_image_release(image);
        if (handle) heif_image_handle_release(handle);
        heif_context_free(context);
    }
    bool Open(const char* path)
    {
        return context && heif_context_read_from_file(context, path, nullptr).code == heif_error_Ok &&
               heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
    }
};

int32_t Decode(Primary& p, spi::Output24& picture)
{
    if (!spi::SizeAccepted(heif_image_handle_get_width(p.handle), heif_image_handle_get_height(p.handle)))
        return SPI_NO_MEMORY;
    const bool alpha = heif_image_handle_has_alpha_channel(p.handle);
    const heif_chroma chroma = alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    if (heif_decode_image(p.handle, &p.image, heif_colorspace_RGB, chroma, nullptr).code != heif_error_Ok)
        return SPI_BROKEN_DATA;
    // The decoded size, after rotation, is the picture's.
    const int w = heif_image_get_width(p.image, heif_channel_interleaved);
    const int h = heif_image_get_height(p.image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(p.image, heif_channel_interleaved, &stride);
    if (!plane || !picture.Make(w, h) || stride < w * (alpha ? 4 : 3)) return SPI_BROKEN_DATA;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = plane + size_t(y) * size_t(stride);
        if (alpha) spi::RgbaOnWhite(row, w, picture.Row(y));
        else spi::RgbToBgr(row, w, picture.Row(y));
    }
    return SPI_SUCCESS;
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return spi::Info(infono, buf, buflen, info, int(std::size(info)));
}

int32_t IsSupported(const char*, const void* head)
{
    // Only a definite yes would refuse files whose main brand is the generic
    // "mif1" (a "maybe" here) that libheif decodes all the same: the decode
    // is the real test.
    return heif_check_filetype(static_cast<const uint8_t*>(head), SPI_HEAD_SIZE) != heif_filetype_no;
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    Primary p;
    if (!p.Open(buf)) return SPI_UNKNOWN_FORMAT;
    return spi::PictureInfo(heif_image_handle_get_width(p.handle), heif_image_handle_get_height(p.handle), 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    Primary p;
    if (!p.Open(buf)) return SPI_UNKNOWN_FORMAT;
    spi::Output24 picture;
    const int32_t result = Decode(p, picture);
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
