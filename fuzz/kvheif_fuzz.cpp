// libFuzzer target of the HEIF plug-in (libheif): any bytes as a .heic file,
// through the plug-in's own entry points. Built only with -DKUVOLIA_FUZZ=ON and clang.
#include "../src/plugins/kvheif.cpp"

#include "PluginFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPlugin(data, size, ".heic");
}
