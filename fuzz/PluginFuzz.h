#pragma once
// What the plug-in fuzz targets share: the bytes go to a file (plug-ins read
// files, as the worker hands them), the plug-in decodes it, and the bitmap
// it hands over must hold the rows its header promises. Each target compiles
// one plug-in's source in with this.

#include "plugins/SusiePlugin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

inline int FuzzPlugin(const uint8_t* data, size_t size, const char* extension)
{
    static const std::string path = "/tmp/kuvolia-fuzz-" + std::to_string(::getpid()) + extension;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    char head[SPI_HEAD_SIZE] = {};
    std::memcpy(head, data, size < sizeof head ? size : sizeof head);
    if (!IsSupported(path.c_str(), head)) return 0;
    SpiPictureInfo info;
    GetPictureInfo(path.c_str(), 0, SPI_INPUT_FILE, &info);
    SpiHandle header = nullptr, bits = nullptr;
    if (GetPicture(path.c_str(), 0, SPI_INPUT_FILE, &header, &bits, nullptr, 0) == SPI_SUCCESS) {
        const auto* h = static_cast<const SpiBitmapInfoHeader*>(SpiLock(header));
        const size_t stride = (size_t(h->biWidth) * 3 + 3) & ~size_t(3);
        const size_t rows = size_t(h->biHeight < 0 ? -h->biHeight : h->biHeight);
        // A decoded picture has pixels; reading the last byte its header
        // promises shows a short buffer to the address checker at once.
        if (rows * stride == 0) std::abort();
        const volatile uint8_t last = static_cast<const uint8_t*>(SpiLock(bits))[rows * stride - 1];
        (void)last;
        SpiFree(header);
        SpiFree(bits);
    }
    return 0;
}
