// GIF image plug-in on giflib: the first frame, placed on the logical screen;
// transparent pixels and the screen around the frame are white.
#include "plugins/PluginKit.h"

#include <algorithm>
#include <gif_lib.h>
#include <vector>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia GIF plug-in (giflib, first frame)", "*.gif", "GIF"};

struct GifFile {
    GifFileType* gif = nullptr;
    explicit GifFile(const char* path)
    {
        int error = 0;
        gif = DGifOpenFileName(path, &error);
    }
    ~GifFile()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

// Skips extension blocks up to the first image, noting its transparent index.
bool SeekFirstImage(GifFileType* gif, int& transparent)
{
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        while (block) {
            GraphicsControlBlock gcb;
            if (code == GRAPHICS_EXT_FUNC_CODE && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
    }
}

// The colours of a frame: its own table, the screen's, or, when the file
// has neither, a grey ramp (what the format leaves to the viewer).
std::vector<GifColorType> FrameColours(const GifFileType* gif)
{
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (map && map->Colors && map->ColorCount > 0) return {map->Colors, map->Colors + map->ColorCount};
    std::vector<GifColorType> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[size_t(i)] = {GifByteType(i), GifByteType(i), GifByteType(i)};
    return ramp;
}

// The picture covers the logical screen, grown to hold the first frame
// where a writer gave a screen too small (or none).
bool MakeCanvas(GifFileType* gif, spi::Output24& picture)
{
    const GifImageDesc& frame = gif->Image;
    const int width = std::max(gif->SWidth, frame.Left + frame.Width);
    const int height = std::max(gif->SHeight, frame.Top + frame.Height);
    return frame.Left >= 0 && frame.Top >= 0 && picture.Make(width, height, true);
}

int32_t DecodeFirstFrame(GifFileType* gif, spi::Output24& picture)
{
    int transparent = NO_TRANSPARENT_COLOR;
    if (!SeekFirstImage(gif, transparent)) return SPI_BROKEN_DATA;
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0) return SPI_BROKEN_DATA;
    if (!MakeCanvas(gif, picture)) return SPI_NO_MEMORY;
    const std::vector<GifColorType> colours = FrameColours(gif);
    std::vector<GifPixelType> line(size_t(frame.Width));
    // Interlaced frames arrive in four passes of rows.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int row = frame.Interlace ? start[pass] : 0; row < frame.Height;
             row += frame.Interlace ? step[pass] : 1) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return SPI_BROKEN_DATA;
            uint8_t* out = picture.Row(frame.Top + row);
            for (int x = 0; x < frame.Width; ++x) {
                const int sx = frame.Left + x, index = line[size_t(x)];
                if (index == transparent) continue;
                const GifColorType c = size_t(index) < colours.size() ? colours[size_t(index)] : GifColorType{0, 0, 0};
                uint8_t* p = out + size_t(sx) * 3;
                p[0] = c.Blue;
                p[1] = c.Green;
                p[2] = c.Red;
            }
        }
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
    return spi::HeadStartsWith(head, "GIF87a") || spi::HeadStartsWith(head, "GIF89a");
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    GifFile file(buf);
    if (!file.gif) return SPI_UNKNOWN_FORMAT;
    return spi::PictureInfo(file.gif->SWidth, file.gif->SHeight, 8, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    GifFile file(buf);
    if (!file.gif) return SPI_UNKNOWN_FORMAT;
    spi::Output24 picture;
    const int32_t result = DecodeFirstFrame(file.gif, picture);
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
