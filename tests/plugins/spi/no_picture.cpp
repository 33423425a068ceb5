// A library that looks like a plug-in but lacks the entry point that
// decodes.
#include "plugins/SusiePlugin.h"

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    return infono == 0 ? SpiCopyInfo(SPI_VERSION_IMAGE, buf, buflen) : 0;
}
int32_t IsSupported(const char*, const void*) { return 1; }
int32_t GetPictureInfo(const char*, intptr_t, uint32_t, SpiPictureInfo*) { return SPI_NOT_IMPLEMENTED; }
