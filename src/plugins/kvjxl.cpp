// JPEG XL image plug-in on libjxl: still images and the first frame of an
// animation (as its canvas shows it), upright as the file's orientation
// says; colours asked of the decoder in sRGB where it has the choice
// (JxlColour.h), else as stored for the viewer to convert; transparency
// over a white ground.
#include "plugins/JxlColour.h"
#include "plugins/PluginKit.h"

#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>
#include <vector>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia JPEG XL plug-in (libjxl)", "*.jxl", "JPEG XL"};

struct Decoder {
    JxlDecoder* dec = JxlDecoderCreate(nullptr);
    void* runner = JxlResizableParallelRunnerCreate(nullptr);
    ~Decoder()
    {
        if (runner) JxlResizableParallelRunnerDestroy(runner);
        if (dec) JxlDecoderDestroy(dec);
    }
    bool Start(const std::vector<uint8_t>& data, int events)
    {
        return dec && runner && JxlDecoderSubscribeEvents(dec, events) == JXL_DEC_SUCCESS &&
               JxlDecoderSetParallelRunner(dec, JxlResizableParallelRunner, runner) == JXL_DEC_SUCCESS &&
               JxlDecoderSetInput(dec, data.data(), data.size()) == JXL_DEC_SUCCESS &&
               (JxlDecoderCloseInput(dec), true);
    }
};

// The size of the picture as shown: orientations 5 to 8 swap the sides.
void UprightSize(const JxlBasicInfo& b, uint32_t& w, uint32_t& h)
{
    const bool swapped = b.orientation >= JXL_ORIENT_TRANSPOSE;
    w = swapped ? b.ysize : b.xsize;
    h = swapped ? b.xsize : b.ysize;
}

int32_t Decode(const std::vector<uint8_t>& data, spi::Output24& picture)
{
    Decoder d;
    if (!d.Start(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE)) return SPI_NO_MEMORY;
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo basic{};
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;  // the decoder's samples, R,G,B(,A)
    for (;;) {
        switch (JxlDecoderProcessInput(d.dec)) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(d.dec, &basic) != JXL_DEC_SUCCESS) return SPI_BROKEN_DATA;
            UprightSize(basic, w, h);
            if (!spi::SizeAccepted(w, h)) return SPI_NO_MEMORY;
            // Without transparency the samples come as R,G,B: no laying on white.
            if (basic.alpha_bits == 0) format.num_channels = 3;
            JxlResizableParallelRunnerSetThreads(d.runner, JxlResizableParallelRunnerSuggestThreads(w, h));
            break;
        case JXL_DEC_COLOR_ENCODING: JxlColour::PreferSrgb(d.dec, basic.num_color_channels == 1); break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(d.dec, &format, &size) != JXL_DEC_SUCCESS ||
                size != size_t(w) * h * format.num_channels)
                return SPI_BROKEN_DATA;
            rgba.resize(size);
            if (JxlDecoderSetImageOutBuffer(d.dec, &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS)
                return SPI_BROKEN_DATA;
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is the picture; an animation's others are not read.
            if (!picture.Make(int(w), int(h))) return SPI_NO_MEMORY;
            const size_t rowBytes = size_t(w) * format.num_channels;
            for (uint32_t y = 0; y < h; ++y) {
                const uint8_t* row = &rgba[size_t(y) * rowBytes];
                if (format.num_channels == 4) spi::RgbaOnWhite(row, int(w), picture.Row(int(y)));
                else spi::RgbToBgr(row, int(w), picture.Row(int(y)));
            }
            return SPI_SUCCESS;
        }
        case JXL_DEC_SUCCESS:  // ended without a frame
        case JXL_DEC_NEED_MORE_INPUT:  // cut short
        case JXL_DEC_ERROR:
        default: return SPI_BROKEN_DATA;
        }
    }
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return spi::Info(infono, buf, buflen, info, int(std::size(info)));
}

int32_t IsSupported(const char*, const void* head)
{
    if (!head) return 0;
    const JxlSignature kind = JxlSignatureCheck(static_cast<const uint8_t*>(head), SPI_HEAD_SIZE);
    return kind == JXL_SIG_CODESTREAM || kind == JXL_SIG_CONTAINER;
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    std::vector<uint8_t> data;
    if (!spi::ReadWholeFile(buf, data)) return SPI_READ_ERROR;
    Decoder d;
    if (!d.Start(data, JXL_DEC_BASIC_INFO)) return SPI_NO_MEMORY;
    JxlBasicInfo basic{};
    if (JxlDecoderProcessInput(d.dec) != JXL_DEC_BASIC_INFO || JxlDecoderGetBasicInfo(d.dec, &basic) != JXL_DEC_SUCCESS)
        return SPI_UNKNOWN_FORMAT;
    uint32_t w = 0, h = 0;
    UprightSize(basic, w, h);
    return spi::PictureInfo(int(w), int(h), 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    std::vector<uint8_t> data;
    if (!spi::ReadWholeFile(buf, data)) return SPI_READ_ERROR;
    spi::Output24 picture;
    const int32_t result = Decode(data, picture);
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
