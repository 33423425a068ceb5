#include "platform/PixelMemory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace PixelMemory {
namespace {

constexpr size_t HugePage = size_t(2) << 20;
// Below this a picture's few faults do not matter, and a huge page's
// rounding would waste more than it saves.
constexpr size_t HugeFrom = size_t(8) << 20;

bool huge(size_t bytes) { return bytes >= HugeFrom; }
size_t rounded(size_t bytes) { return (bytes + HugePage - 1) / HugePage * HugePage; }

// The last large block let go, kept for the next picture of about its size.
// A fresh block is memory the system may have to find and clear anew: on
// virtual machines that hand freed memory back to the host, faulting a 24 MP
// picture's block in again cost as much as decoding the photo. Stepping
// through photos frees one such block for each one it takes.
struct Spare {
    std::mutex lock;
    void* block = nullptr;
    size_t bytes = 0;
};

Spare& spare()
{
    static Spare kept;
    return kept;
}

// The spare when it fits: not smaller, and not more than twice as large.
void* takeSpare(size_t bytes)
{
    Spare& s = spare();
    const std::lock_guard guard(s.lock);
    if (!s.block || s.bytes < bytes || s.bytes / 2 > bytes) return nullptr;
    s.bytes = 0;
    return std::exchange(s.block, nullptr);
}

}  // namespace

void* Allocate(size_t bytes)
{
    if (!huge(bytes)) return ::operator new(bytes);
    if (void* kept = takeSpare(rounded(bytes))) return kept;
    void* block = std::aligned_alloc(HugePage, rounded(bytes));
    if (!block) throw std::bad_alloc();
    ::madvise(block, rounded(bytes), MADV_HUGEPAGE);
    return block;
}

void Release(void* block, size_t bytes)
{
    if (!huge(bytes)) return ::operator delete(block);
    Spare& s = spare();
    void* older = nullptr;
    {
        const std::lock_guard guard(s.lock);
        older = std::exchange(s.block, block);
        s.bytes = rounded(bytes);
    }
    std::free(older);
}

}  // namespace PixelMemory
