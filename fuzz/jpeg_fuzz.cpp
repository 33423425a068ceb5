// libFuzzer target of the JPEG decoder as the view uses it: full size, best
// quality.
#include "FuzzInput.h"

#include "decode/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dib out;
    QString error;
    if (!JpegCodec::DecodeData(FuzzBytes(data, size), out, 1, false, &error) && !out.IsEmpty())
        std::abort();
    return 0;
}
