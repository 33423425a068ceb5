// An archive plug-in: complete, but not for pictures.
#include "plugins/SusiePlugin.h"

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    const char* info[] = {"00AM", "An archive plug-in", "*.lzh", "LZH"};
    return infono >= 0 && infono < 4 ? SpiCopyInfo(info[infono], buf, buflen) : 0;
}
int32_t IsSupported(const char*, const void*) { return 1; }
int32_t GetPictureInfo(const char*, intptr_t, uint32_t, SpiPictureInfo*) { return SPI_NOT_IMPLEMENTED; }
int32_t GetPicture(const char*, intptr_t, uint32_t, SpiHandle*, SpiHandle*, SpiProgressCallback, intptr_t)
{
    return SPI_NOT_IMPLEMENTED;
}
