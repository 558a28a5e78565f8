#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace zel {

// The allocation hook every object, buffer and string of the engine goes through; the program sets it
// to its pooled allocator, the default is the C library's.
using AllocFunction = void* (*)(int32_t size, int32_t unused);
using FreeFunction = void (*)(void* block);
void SetAllocationHooks(AllocFunction alloc, FreeFunction release);

void* Alloc(int32_t size);
void Free(void* block);

// Base of the engine's classes: their new and delete use the hook, and a failed allocation yields null.
struct ZelAllocated {
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};

// Standard containers of the engine allocate through the hook too.
template <typename T> struct ZelStlAllocator {
    using value_type = T;
    ZelStlAllocator() = default;
    template <typename U> ZelStlAllocator(const ZelStlAllocator<U>&) {}
    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / sizeof(T))
            throw std::bad_alloc();
        void* block = Alloc(static_cast<int32_t>(count * sizeof(T)));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { Free(block); }
    template <typename U> bool operator==(const ZelStlAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const ZelStlAllocator<U>&) const { return false; }
};

} // namespace zel
