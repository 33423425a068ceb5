#include "platform/PixelMemory.h"

#include <cstdlib>
#include <mutex>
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

// The last large blocks let go, kept for the next pictures of about their
// size. A fresh block is memory the system may have to find and clear anew:
// on virtual machines that hand freed memory back to the host, faulting a
// 24 MP picture's block in again cost as much as decoding the photo. Opening
// a photo frees the one it replaces, and the photos decoded ahead of it
// free theirs, one for each they take.
constexpr int Kept = 2;

struct Block {
    void* At = nullptr;
    size_t Bytes = 0;
};

struct Spares {
    std::mutex lock;
    Block blocks[Kept];  // the most recent first
};

Spares& spares()
{
    static Spares kept;
    return kept;
}

// A spare that fits: not smaller, and not more than twice as large.
void* takeSpare(size_t bytes)
{
    Spares& s = spares();
    const std::lock_guard guard(s.lock);
    for (int i = 0; i < Kept; ++i) {
        const Block b = s.blocks[i];
        if (!b.At || b.Bytes < bytes || b.Bytes / 2 > bytes) continue;
        for (int j = i; j + 1 < Kept; ++j) s.blocks[j] = s.blocks[j + 1];
        s.blocks[Kept - 1] = Block{};
        return b.At;
    }
    return nullptr;
}

// Keeps the block; the oldest spare, when there are as many as are kept, is
// returned for freeing.
void* keepSpare(void* block, size_t bytes)
{
    Spares& s = spares();
    const std::lock_guard guard(s.lock);
    void* oldest = s.blocks[Kept - 1].At;
    for (int j = Kept - 1; j > 0; --j) s.blocks[j] = s.blocks[j - 1];
    s.blocks[0] = Block{block, bytes};
    return oldest;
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
    std::free(keepSpare(block, rounded(bytes)));
}

}  // namespace PixelMemory
