// libFuzzer target of the thumbnail cache reader (a cache file may have been
// damaged or replaced by anything).
#include "FuzzInput.h"

#include "thumbnails/ThumbCachePaths.h"
#include "thumbnails/ThumbCacheRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFile file;
    Dib thumbnail;
    if (ReadCachedThumbnail(file.Hold(data, size), thumbnail) &&
        (thumbnail.Width() != ThumbCache::Width || thumbnail.Height() != ThumbCache::Height))
        std::abort();
    return 0;
}
