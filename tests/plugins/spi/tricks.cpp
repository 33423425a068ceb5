// A plug-in for the tests that misbehaves on demand: it claims files that
// begin with "TRICK:" and does what the word after it says, from handing
// back a sound 2 x 2 picture to lying about its bitmap, crashing, hanging or
// taking half a minute.
#include "plugins/SusiePlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const info[] = {SPI_VERSION_IMAGE, "Tricks for the tests", "*.trick", "Trick"};

std::string TrickOf(const char* path)
{
    char buffer[64] = {};
    FILE* f = std::fopen(path, "rb");
    if (!f) return {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    std::string text(buffer, n);
    const size_t end = text.find('\n');
    return text.substr(6, end == std::string::npos ? std::string::npos : end - 6);
}

SpiHandle Header(int32_t width, int32_t height, uint16_t bitCount, size_t blockSize, uint32_t biSize = 40,
                 uint32_t colours = 0)
{
    SpiHandle block = SpiAlloc(blockSize);
    std::memset(SpiLock(block), 0, blockSize);
    SpiBitmapInfoHeader h{};
    h.biSize = biSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biClrUsed = colours;
    std::memcpy(SpiLock(block), &h, std::min(blockSize, sizeof h));
    return block;
}

SpiHandle Bits(size_t size, uint8_t fill)
{
    SpiHandle block = SpiAlloc(size);
    std::memset(SpiLock(block), fill, size);
    return block;
}

}  // namespace

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    // A plug-in that never answers who it is, for the start-up limit.
    if (std::getenv("TRICKS_HANG_ON_INFO")) pause();
    if (infono < 0 || infono >= int32_t(std::size(info))) return 0;
    return SpiCopyInfo(info[infono], buf, buflen);
}

int32_t IsSupported(const char*, const void* head) { return std::memcmp(head, "TRICK:", 6) == 0; }

int32_t GetPictureInfo(const char*, intptr_t, uint32_t, SpiPictureInfo*) { return SPI_NOT_IMPLEMENTED; }

int32_t GetPicture(const char* buf, intptr_t, uint32_t, SpiHandle* bitmapInfo, SpiHandle* bits,
                   SpiProgressCallback, intptr_t)
{
    const std::string trick = TrickOf(buf);
    SpiHandle& i = *bitmapInfo;
    SpiHandle& b = *bits;
    if (trick == "ok") {  // 2 x 2, bottom-up: rows of 8 bytes
        i = Header(2, 2, 24, 40);
        b = Bits(16, 0);
        uint8_t* p = static_cast<uint8_t*>(SpiLock(b));
        p[2] = 255;       // bottom-left red
        p[8 + 3] = 255;   // top-right blue
    } else if (trick == "palette") {  // 3 x 1, 8-bit, entries 0..2 = red, green, blue
        i = Header(3, -1, 8, 40 + 3 * 4, 40, 3);
        uint8_t* pal = static_cast<uint8_t*>(SpiLock(i)) + 40;
        pal[2] = 255; pal[4 + 1] = 255; pal[8] = 255;
        b = Bits(4, 0);
        uint8_t* p = static_cast<uint8_t*>(SpiLock(b));
        p[0] = 0; p[1] = 1; p[2] = 2;
    } else if (trick == "short-bits") {
        i = Header(100, 100, 24, 40);
        b = Bits(10, 0);
    } else if (trick == "huge") {
        i = Header(100000, 100000, 24, 40);
        b = Bits(16, 0);
    } else if (trick == "negative-width") {
        i = Header(-5, 2, 24, 40);
        b = Bits(64, 0);
    } else if (trick == "zero-height") {
        i = Header(5, 0, 24, 40);
        b = Bits(64, 0);
    } else if (trick == "short-header") {
        i = Header(2, 2, 24, 20);
        b = Bits(16, 0);
    } else if (trick == "header-size-lies") {
        i = Header(2, 2, 24, 40, 4000);
        b = Bits(16, 0);
    } else if (trick == "palette-beyond") {
        i = Header(2, 2, 8, 40 + 16, 40, 256);
        b = Bits(8, 0);
    } else if (trick == "bad-depth") {
        i = Header(2, 2, 7, 40);
        b = Bits(64, 0);
    } else if (trick == "null-bits") {
        i = Header(2, 2, 24, 40);
        b = nullptr;
    } else if (trick == "error") {
        return SPI_BROKEN_DATA;
    } else if (trick == "crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (trick == "abort") {
        std::abort();
    } else if (trick == "hang") {
        for (;;) pause();
    } else if (trick == "second") {  // a second's work, as a develop of a large sensor takes long
        sleep(1);
        i = Header(2, 2, 24, 40);
        b = Bits(16, 0);
    } else if (trick == "sleep") {  // slow, not stuck: beyond the viewer's limit all the same
        sleep(30);
        i = Header(2, 2, 24, 40);
        b = Bits(16, 0);
    } else {
        return SPI_UNKNOWN_FORMAT;
    }
    return SPI_SUCCESS;
}
