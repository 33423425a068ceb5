// WebP image plug-in on libwebp: lossy and lossless, the first frame of an
// animation (through the demuxer); transparency over a white ground.
#include "plugins/PluginKit.h"

#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia WebP plug-in (libwebp)", "*.webp", "WebP"};

// An animation's first frame, as its canvas shows it.
int32_t DecodeFirstFrame(const std::vector<uint8_t>& data, spi::Output24& picture)
{
    // MODE_RGBA gives canvas bytes in R,G,B,A order, which RgbaOnWhite takes. use_threads 0 keeps
    // the decode on the calling thread.
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return SPI_INTERNAL_ERROR;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData whole{data.data(), data.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&whole, &options);
    if (!decoder) return SPI_BROKEN_DATA;
    WebPAnimInfo info;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    // Starts as broken data, so a failing GetInfo or GetNext reports that.
    int32_t result = SPI_BROKEN_DATA;
    // The first GetNext yields frame one already composited onto the full canvas. The canvas
    // belongs to the decoder, so its rows are copied out before the decoder is deleted.
    if (WebPAnimDecoderGetInfo(decoder, &info) && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
        const int w = int(info.canvas_width), h = int(info.canvas_height);
        // If Make fails, the result becomes SPI_NO_MEMORY and the loop condition skips the copy.
        result = picture.Make(w, h) ? SPI_SUCCESS : SPI_NO_MEMORY;
        for (int y = 0; result == SPI_SUCCESS && y < h; ++y)
            spi::RgbaOnWhite(canvas + size_t(y) * size_t(w) * 4, w, picture.Row(y));
    }
    // Runs on every path once the decoder exists, whatever the result.
    WebPAnimDecoderDelete(decoder);
    return result;
}

int32_t Decode(const std::vector<uint8_t>& data, spi::Output24& picture)
{
    WebPBitstreamFeatures features;
    // Only the header is parsed here, giving size, alpha and animation flags.
    if (WebPGetFeatures(data.data(), data.size(), &features) != VP8_STATUS_OK) return SPI_UNKNOWN_FORMAT;
    // The demuxer allocates the whole canvas the header declares before it
    // reads a frame: a few bytes must not ask for gigabytes.
    if (features.has_animation)
        return spi::SizeAccepted(features.width, features.height) ? DecodeFirstFrame(data, picture) : SPI_NO_MEMORY;
    const int w = features.width, h = features.height;
    if (!picture.Make(w, h)) return SPI_NO_MEMORY;
    // Without alpha, libwebp writes B,G,R bytes straight into the picture's rows, with its stride
    // as the row step and stride times height as the buffer size. No intermediate buffer is
    // needed.
    if (!features.has_alpha) {
        uint8_t* rows = picture.Row(0);
        return WebPDecodeBGRInto(data.data(), data.size(), rows, picture.Stride() * size_t(h),
                                 int(picture.Stride()))
                   ? SPI_SUCCESS
                   : SPI_BROKEN_DATA;
    }
    // With alpha, the picture is decoded to a tight RGBA buffer (stride w*4), then each row is
    // laid over white.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    if (!WebPDecodeRGBAInto(data.data(), data.size(), rgba.data(), rgba.size(), w * 4))
        return SPI_BROKEN_DATA;
    for (int y = 0; y < h; ++y) spi::RgbaOnWhite(&rgba[size_t(y) * size_t(w) * 4], w, picture.Row(y));
    return SPI_SUCCESS;
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return spi::Info(infono, buf, buflen, info, int(std::size(info)));
}

int32_t IsSupported(const char*, const void* head)
{
    // A RIFF container keeps its size in bytes 4..7, so the form type "WEBP" is checked at offset
    // 8.
    return spi::HeadStartsWith(head, "RIFF") && spi::HeadStartsWith(head, "WEBP", 8);
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    // Only a file path with len 0 is handled; input from memory is refused.
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    std::vector<uint8_t> data;
    if (!spi::ReadWholeFile(buf, data)) return SPI_READ_ERROR;
    int w = 0, h = 0;
    // WebPGetInfo checks the header and gives the canvas size without decoding pixels.
    if (!WebPGetInfo(data.data(), data.size(), &w, &h)) return SPI_UNKNOWN_FORMAT;
    return spi::PictureInfo(w, h, 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    std::vector<uint8_t> data;
    if (!spi::ReadWholeFile(buf, data)) return SPI_READ_ERROR;
    spi::Output24 picture;
    const int32_t result = Decode(data, picture);
    // The picture is handed over only on success; otherwise the decode's error code is returned.
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
