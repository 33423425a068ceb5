#pragma once
// What the program's own image plug-ins share: their information texts, the
// two memory blocks of a 24-bit picture, and the picture size they accept.
// Each plug-in is one small file on a well-kept library; this keeps the
// bookkeeping of the plug-in interface out of them.

#include "plugins/SusiePlugin.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace spi {

// The largest picture a plug-in decodes (the viewer's own limit).
constexpr int64_t MaxPixels = 200'000'000;

inline bool SizeAccepted(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width * height <= MaxPixels;
}

// GetPluginInfo over a table: version, description, then pattern/name pairs.
inline int32_t Info(int32_t infono, char* buf, int32_t buflen, const char* const* table, int count)
{
    if (infono < 0 || infono >= count) return 0;
    return SpiCopyInfo(table[infono], buf, buflen);
}

inline bool FileInput(uint32_t flag) { return (flag & SPI_INPUT_MASK) == SPI_INPUT_FILE; }

inline int32_t PictureInfo(int width, int height, int depth, SpiPictureInfo* info)
{
    if (!info) return SPI_INTERNAL_ERROR;
    std::memset(info, 0, sizeof *info);
    info->width = width;
    info->height = height;
    info->colorDepth = int16_t(depth);
    return SPI_SUCCESS;
}

// A top-down 24-bit picture being filled; handed to the host on success,
// freed otherwise.
class Output24 {
public:
    ~Output24()
    {
        SpiFree(info_);
        SpiFree(bits_);
    }
    // ground: what the rows start as; decoders that write every pixel skip it.
    bool Make(int width, int height, bool whiteGround = false)
    {
        if (!SizeAccepted(width, height)) return false;
        stride_ = (size_t(width) * 3 + 3) & ~size_t(3);
        info_ = SpiAlloc(sizeof(SpiBitmapInfoHeader));
        bits_ = SpiAlloc(stride_ * size_t(height));
        if (!info_ || !bits_) return false;
        SpiBitmapInfoHeader h{};
        h.biSize = sizeof h;
        h.biWidth = width;
        h.biHeight = -height;  // top-down: rows in the order decoders give them
        h.biPlanes = 1;
        h.biBitCount = 24;
        h.biCompression = SPI_BI_RGB;
        h.biSizeImage = uint32_t(std::min<size_t>(stride_ * size_t(height), UINT32_MAX));
        std::memcpy(SpiLock(info_), &h, sizeof h);
        if (whiteGround) std::memset(SpiLock(bits_), 0xFF, stride_ * size_t(height));
        return true;
    }
    size_t Stride() const { return stride_; }
    uint8_t* Row(int y) { return static_cast<uint8_t*>(SpiLock(bits_)) + size_t(y) * stride_; }
    int32_t HandOver(SpiHandle* info, SpiHandle* bits)
    {
        if (!info || !bits) return SPI_INTERNAL_ERROR;
        *info = info_;
        *bits = bits_;
        info_ = bits_ = nullptr;
        return SPI_SUCCESS;
    }

private:
    SpiHandle info_ = nullptr;
    SpiHandle bits_ = nullptr;
    size_t stride_ = 0;
};

// R,G,B,A pixels onto a white ground, as B,G,R.
inline void RgbaOnWhite(const uint8_t* rgba, int width, uint8_t* bgr)
{
    for (int x = 0; x < width; ++x, rgba += 4, bgr += 3) {
        const unsigned a = rgba[3], ground = 255 * (255 - a);
        bgr[0] = uint8_t((rgba[2] * a + ground + 127) / 255);
        bgr[1] = uint8_t((rgba[1] * a + ground + 127) / 255);
        bgr[2] = uint8_t((rgba[0] * a + ground + 127) / 255);
    }
}

inline void RgbToBgr(const uint8_t* rgb, int width, uint8_t* bgr)
{
    for (int x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
}

// The whole file, for decoders that read from memory. Files beyond 1 GiB
// are not pictures this viewer opens.
inline bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size < (1L << 30) && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// Whether the file's head holds the magic bytes (NULs included) at offset at.
template <size_t N>
bool HeadStartsWith(const void* head, const char (&magic)[N], size_t at = 0)
{
    static_assert(N > 1);
    return head && std::memcmp(static_cast<const uint8_t*>(head) + at, magic, N - 1) == 0;
}

}  // namespace spi
