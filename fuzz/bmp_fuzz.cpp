// libFuzzer target of the BMP loader.
#include "FuzzInput.h"

#include "platform/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dib out;
    if (out.LoadBmpData(FuzzBytes(data, size))) {
        // A loaded picture must survive our own writer and read back the same.
        Dib again;
        if (!again.LoadBmpData(out.ToBmpData()) || !(again == out)) std::abort();
    }
    return 0;
}
