// TIFF image plug-in on libtiff: compressed, tiled, 16-bit, grey, palette,
// YCbCr and BigTIFF files, the first page, upright as its orientation tag
// says; transparency over a white ground.
#include "plugins/PluginKit.h"

#include <tiffio.h>
#include <vector>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Kuvolia TIFF plug-in (libtiff)", "*.tif;*.tiff", "TIFF"};

struct TiffFile {
    TIFF* tif = nullptr;
    explicit TiffFile(const char* path)
    {
        // The worker has no console to speak of; the result code says it all.
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        tif = TIFFOpen(path, "r");
    }
    ~TiffFile()
    {
        if (tif) TIFFClose(tif);
    }
};

bool Size(TIFF* tif, uint32_t& w, uint32_t& h)
{
    return TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) == 1 && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) == 1;
}

int32_t Decode(TIFF* tif, spi::Output24& picture)
{
    uint32_t w = 0, h = 0;
    char why[1024] = {};
    if (!Size(tif, w, h) || !TIFFRGBAImageOK(tif, why)) return SPI_UNKNOWN_FORMAT;
    if (!spi::SizeAccepted(w, h) || !picture.Make(int(w), int(h))) return SPI_NO_MEMORY;
    std::vector<uint32_t> raster(size_t(w) * size_t(h));
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) return SPI_BROKEN_DATA;
    std::vector<uint8_t> rgba(size_t(w) * 4);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* row = &raster[size_t(y) * w];
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            rgba[x * 4] = uint8_t(TIFFGetR(p));
            rgba[x * 4 + 1] = uint8_t(TIFFGetG(p));
            rgba[x * 4 + 2] = uint8_t(TIFFGetB(p));
            rgba[x * 4 + 3] = uint8_t(TIFFGetA(p));
        }
        spi::RgbaOnWhite(rgba.data(), int(w), picture.Row(int(y)));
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
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    return spi::HeadStartsWith(head, "II*") || spi::HeadStartsWith(head, "MM\0*") ||
           spi::HeadStartsWith(head, "II+") || spi::HeadStartsWith(head, "MM\0+");
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SpiPictureInfo* out)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    TiffFile file(buf);
    uint32_t w = 0, h = 0;
    if (!file.tif || !Size(file.tif, w, h)) return SPI_UNKNOWN_FORMAT;
    return spi::PictureInfo(int(w), int(h), 24, out);
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* bitmapInfo,
                   SpiHandle* bits, SpiProgressCallback, intptr_t)
{
    if (!spi::FileInput(flag) || len != 0) return SPI_NOT_IMPLEMENTED;
    TiffFile file(buf);
    if (!file.tif) return SPI_UNKNOWN_FORMAT;
    spi::Output24 picture;
    const int32_t result = Decode(file.tif, picture);
    return result == SPI_SUCCESS ? picture.HandOver(bitmapInfo, bits) : result;
}
