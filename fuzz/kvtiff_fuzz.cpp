// libFuzzer target of the TIFF plug-in: any bytes as a .tif file, through
// the plug-in's own entry points. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "../src/plugins/kvtiff.cpp"

#include "PluginFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlugin(data, size, ".tif");
}
