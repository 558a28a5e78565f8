#include "core/memory/GameNew.h"

#include "core/memory/UnitHeap.h"

#include <new>

#ifdef POOLED_ALLOCATOR

namespace {

void* allocateFromHeap(std::size_t size) {
    void* block = UnitHeap::Alloc(0, size, nullptr, 0);
    if (!block) throw std::bad_alloc(); // only when the out-of-memory abort was caught
    return block;
}

} // namespace

void* operator new(std::size_t size, int, const char*, int) {
    return allocateFromHeap(size);
}

void* operator new[](std::size_t size, int, const char*, int) {
    return allocateFromHeap(size);
}

void operator delete(void* block, int, const char*, int) noexcept {
    UnitHeap::Free(block);
}

void operator delete[](void* block, int, const char*, int) noexcept {
    UnitHeap::Free(block);
}

#else

// Without the pools the global operators are the runtime's own: keep each new paired with its delete
// for the sanitizers.
void* operator new(std::size_t size, int, const char*, int) {
    return ::operator new(size);
}

void* operator new[](std::size_t size, int, const char*, int) {
    return ::operator new[](size);
}

void operator delete(void* block, int, const char*, int) noexcept {
    ::operator delete(block);
}

void operator delete[](void* block, int, const char*, int) noexcept {
    ::operator delete[](block);
}

#endif
