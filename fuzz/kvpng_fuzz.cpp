// libFuzzer target of the PNG plug-in: any bytes as a .png file, through
// the plug-in's own entry points. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "../src/plugins/kvpng.cpp"

#include "PluginFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlugin(data, size, ".png");
}
