#pragma once
// The allocator of picture rows. A large picture takes memory in huge pages:
// fresh memory is faulted in page by page on its first touch, and a 24 MP
// photo's 72 MB in 4 kB pages cost 200 ms before the first row was decoded
// on this kind of machine; in 2 MB pages it costs a few milliseconds.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace PixelMemory {

void* Allocate(size_t bytes);
void Release(void* block, size_t bytes);

template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { Release(p, n * sizeof(T)); }
    // Bytes grown without a value are left as they are: a picture about to
    // be written whole is not cleared first. Growing with a value fills.
    template <class U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace PixelMemory
