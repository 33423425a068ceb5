// libFuzzer target of the JPEG decoding for thumbnails: the reduced-scale
// fast decode and its fall-back for CMYK files, both reading from a file.
#include "FuzzInput.h"

#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbnailDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile file;
    const QString& path = file.Hold(data, size);
    Dib out;
    int scale = 0;
    QString error;
    const ThumbJpegResult result = DecodeJpegForThumbnail(path, ThumbCache::Width,
                                                          ThumbCache::Height, out, scale, &error);
    if (result == ThumbJpegResult::Decoded && out.IsEmpty()) std::abort();
    if (scale != 1 && scale != 2 && scale != 4) std::abort();
    return 0;
}
