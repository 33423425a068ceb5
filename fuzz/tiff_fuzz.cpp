// libFuzzer target of the TIFF reader.
#include "FuzzInput.h"

#include "decode/TiffReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dib out;
    const TiffReader::Result result = TiffReader::ReadData(FuzzBytes(data, size), out);
    // A read that is not Decoded must leave no picture behind.
    if ((result == TiffReader::Result::Decoded) == out.IsEmpty()) std::abort();
    return 0;
}
