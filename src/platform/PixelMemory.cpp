#include "platform/PixelMemory.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace PixelMemory {
namespace {

constexpr size_t HugePage = size_t(2) << 20;
// Below this a picture's few faults do not matter, and a huge page's
// rounding would waste more than it saves.
constexpr size_t HugeFrom = size_t(8) << 20;

bool huge(size_t bytes) { return bytes >= HugeFrom; }
size_t rounded(size_t bytes) { return (bytes + HugePage - 1) / HugePage * HugePage; }

}  // namespace

void* Allocate(size_t bytes)
{
    if (!huge(bytes)) return ::operator new(bytes);
    void* block = std::aligned_alloc(HugePage, rounded(bytes));
    if (!block) throw std::bad_alloc();
    ::madvise(block, rounded(bytes), MADV_HUGEPAGE);
    return block;
}

void Release(void* block, size_t bytes)
{
    if (huge(bytes)) std::free(block);
    else ::operator delete(block);
}

}  // namespace PixelMemory
