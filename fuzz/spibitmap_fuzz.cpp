// libFuzzer target of the check of a bitmap that an image plug-in hands
// back. Input: a 16-bit little-endian length, then the header block of that
// length (cut to what is there), then the row block. Each block is copied to
// memory of exactly its size, so any read past one is caught.
#include "decode/SpiBitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t infoSize = std::min<size_t>(size - 2, size_t(data[0] | data[1] << 8));
    const std::vector<uint8_t> info(data + 2, data + 2 + infoSize);
    const std::vector<uint8_t> bits(data + 2 + infoSize, data + size);
    Dib out(3, 3);
    const bool ok = SpiBitmap::ToDib(info.data(), info.size(), bits.data(), bits.size(), out);
    // A picture is made exactly when the check passes, and never larger than
    // the rows it came from could hold (one bit per pixel at least).
    if (ok == out.IsEmpty()) std::abort();
    if (ok && size_t(out.Width()) * size_t(out.Height()) > bits.size() * 8) std::abort();
    return 0;
}
