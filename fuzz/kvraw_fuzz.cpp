// libFuzzer target of the camera RAW plug-in (LibRaw): any bytes as a .dng file,
// through the plug-in's own entry points. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "../src/plugins/kvraw.cpp"

#include "PluginFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlugin(data, size, ".dng");
}
