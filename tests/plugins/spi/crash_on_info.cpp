// A plug-in that takes its process down as soon as it is asked who it is.
#include "plugins/SusiePlugin.h"

#include <cstdlib>

int32_t GetPluginInfo(int32_t, char*, int32_t) { std::abort(); }
int32_t IsSupported(const char*, const void*) { return 1; }
int32_t GetPictureInfo(const char*, intptr_t, uint32_t, SpiPictureInfo*) { return SPI_NOT_IMPLEMENTED; }
int32_t GetPicture(const char*, intptr_t, uint32_t, SpiHandle*, SpiHandle*, SpiProgressCallback, intptr_t)
{
    return SPI_NOT_IMPLEMENTED;
}
