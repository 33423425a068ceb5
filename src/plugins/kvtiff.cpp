// TIFF image plug-in on libtiff: compressed, tiled, 16-bit, 9- to 15-bit,
// grey, palette, YCbCr and BigTIFF files, the first page, upright as its
// orientation tag says; transparency over a white ground.
#include "plugins/PluginKit.h"

#include <algorithm>
#include <cstring>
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

// Samples of 9 to 15 bits (scanners, some cameras), which libtiff's RGBA
// reader refuses: grey or RGB, with or without alpha, in one plane. Each row
// is a stream of samples, first bit first, scaled to 8 bits.
struct DeepLayout {
    uint16_t bits = 0, samples = 0, photometric = 0, orientation = ORIENTATION_TOPLEFT;
};

bool DeepLayoutOf(TIFF* tif, DeepLayout& d)
{
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &d.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &d.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &d.orientation);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &d.photometric)) return false;
    const bool grey = d.photometric == PHOTOMETRIC_MINISBLACK || d.photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = d.photometric == PHOTOMETRIC_RGB;
    return d.bits > 8 && d.bits < 16 && planar == PLANARCONFIG_CONTIG &&
           ((grey && (d.samples == 1 || d.samples == 2)) || (rgb && (d.samples == 3 || d.samples == 4)));
}

// Sample i of a row of packed samples, scaled to 0..255.
uint8_t Sample8(const uint8_t* row, size_t i, int bits)
{
    const size_t bit = i * size_t(bits);
    uint32_t v = 0;
    for (size_t b = bit / 8; b <= (bit + size_t(bits) - 1) / 8; ++b) v = (v << 8) | row[b];
    const size_t end = ((bit + size_t(bits) - 1) / 8 + 1) * 8;
    v = (v >> (end - bit - size_t(bits))) & ((1u << bits) - 1);
    return uint8_t((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// One stored row of `width` pixels into R,G,B,A.
void DeepRowToRgba(const uint8_t* row, uint32_t width, const DeepLayout& d, uint8_t* rgba)
{
    for (uint32_t x = 0; x < width; ++x, rgba += 4) {
        const size_t first = size_t(x) * d.samples;
        if (d.samples <= 2) {
            uint8_t g = Sample8(row, first, d.bits);
            if (d.photometric == PHOTOMETRIC_MINISWHITE) g = uint8_t(255 - g);
            rgba[0] = rgba[1] = rgba[2] = g;
            rgba[3] = d.samples == 2 ? Sample8(row, first + 1, d.bits) : 255;
        } else {
            for (int c = 0; c < 3; ++c) rgba[c] = Sample8(row, first + size_t(c), d.bits);
            rgba[3] = d.samples == 4 ? Sample8(row, first + 3, d.bits) : 255;
        }
    }
}

// The whole picture as stored (top-left first), R,G,B,A; strips or tiles.
bool ReadDeep(TIFF* tif, uint32_t w, uint32_t h, const DeepLayout& d, std::vector<uint8_t>& rgba)
{
    rgba.assign(size_t(w) * h * 4, 0);
    if (!TIFFIsTiled(tif)) {
        std::vector<uint8_t> row(size_t(TIFFScanlineSize64(tif)));
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif, row.data(), y, 0) < 0) return false;
            DeepRowToRgba(row.data(), w, d, &rgba[size_t(y) * w * 4]);
        }
        return true;
    }
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t rowBytes = TIFFTileRowSize(tif);
    if (tw == 0 || th == 0 || rowBytes <= 0) return false;
    std::vector<uint8_t> tile(size_t(TIFFTileSize64(tif))), line(size_t(tw) * 4);
    for (uint32_t ty = 0; ty < h; ty += th)
        for (uint32_t tx = 0; tx < w; tx += tw) {
            if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0) return false;
            for (uint32_t y = 0; y < th && ty + y < h; ++y) {
                DeepRowToRgba(&tile[size_t(y) * size_t(rowBytes)], tw, d, line.data());
                const uint32_t n = std::min(tw, w - tx);
                std::copy_n(line.data(), size_t(n) * 4, &rgba[(size_t(ty + y) * w + tx) * 4]);
            }
        }
    return true;
}

// The stored picture turned upright as the orientation tag says.
int32_t OrientOnto(const uint8_t* rgba, uint32_t w, uint32_t h, uint16_t orientation, spi::Output24& picture)
{
    const bool swap = orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
    const uint32_t ow = swap ? h : w, oh = swap ? w : h;
    if (!picture.Make(int(ow), int(oh))) return SPI_NO_MEMORY;
    std::vector<uint8_t> line(size_t(ow) * 4);
    for (uint32_t y = 0; y < oh; ++y) {
        for (uint32_t x = 0; x < ow; ++x) {
            uint32_t sx = x, sy = y;  // where the upright pixel is stored
            switch (orientation) {
            case ORIENTATION_TOPRIGHT: sx = w - 1 - x; break;
            case ORIENTATION_BOTRIGHT: sx = w - 1 - x; sy = h - 1 - y; break;
            case ORIENTATION_BOTLEFT: sy = h - 1 - y; break;
            case ORIENTATION_LEFTTOP: sx = y; sy = x; break;
            case ORIENTATION_RIGHTTOP: sx = y; sy = h - 1 - x; break;
            case ORIENTATION_RIGHTBOT: sx = w - 1 - y; sy = h - 1 - x; break;
            case ORIENTATION_LEFTBOT: sx = w - 1 - y; sy = x; break;
            default: break;
            }
            std::copy_n(&rgba[(size_t(sy) * w + sx) * 4], 4, &line[size_t(x) * 4]);
        }
        spi::RgbaOnWhite(line.data(), int(ow), picture.Row(int(y)));
    }
    return SPI_SUCCESS;
}

int32_t DecodeDeep(TIFF* tif, uint32_t w, uint32_t h, const DeepLayout& d, spi::Output24& picture)
{
    if (!spi::SizeAccepted(w, h)) return SPI_NO_MEMORY;
    std::vector<uint8_t> rgba;
    if (!ReadDeep(tif, w, h, d, rgba)) return SPI_BROKEN_DATA;
    return OrientOnto(rgba.data(), w, h, d.orientation, picture);
}

// libtiff's RGBA reader turns a picture only by flips: the four orientations
// that swap the sides (5 to 8) would come out mirrored, not turned. The
// stored pixels are read as they are and turned here for every orientation.
int32_t DecodeRgba(TIFF* tif, uint32_t w, uint32_t h, spi::Output24& picture)
{
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);  // in memory only
    if (!spi::SizeAccepted(w, h)) return SPI_NO_MEMORY;
    std::vector<uint32_t> raster(size_t(w) * size_t(h));
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) return SPI_BROKEN_DATA;
    // Each packed pixel becomes R,G,B,A bytes in its own place (on a
    // little-endian machine it already is): no second copy of a big picture.
    for (uint32_t& p : raster) {
        const uint8_t bytes[4] = {uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)), uint8_t(TIFFGetB(p)), uint8_t(TIFFGetA(p))};
        std::memcpy(&p, bytes, 4);
    }
    return OrientOnto(reinterpret_cast<const uint8_t*>(raster.data()), w, h, orientation, picture);
}

int32_t Decode(TIFF* tif, spi::Output24& picture)
{
    uint32_t w = 0, h = 0;
    char why[1024] = {};
    if (!Size(tif, w, h)) return SPI_UNKNOWN_FORMAT;
    DeepLayout deep;
    if (DeepLayoutOf(tif, deep)) return DecodeDeep(tif, w, h, deep, picture);
    if (!TIFFRGBAImageOK(tif, why)) return SPI_UNKNOWN_FORMAT;
    return DecodeRgba(tif, w, h, picture);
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
