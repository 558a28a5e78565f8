#include "core/memory/GameNew.h"

#include "core/memory/UnitHeap.h"

#include <new>

#ifdef POOLED_ALLOCATOR

void* operator new(std::size_t size, int, const char*, int) {
    void* block = UnitHeap::Alloc(0, size, nullptr, 0);
    if (!block) throw std::bad_alloc(); // only when the out-of-memory abort was caught
    return block;
}

void operator delete(void* block, int, const char*, int) noexcept {
    UnitHeap::Free(block);
}

#else

// Without the pools the global operators are the runtime's own: keep new and delete paired for the
// sanitizers.
void* operator new(std::size_t size, int, const char*, int) {
    return ::operator new(size);
}

void operator delete(void* block, int, const char*, int) noexcept {
    ::operator delete(block);
}

#endif

void* operator new[](std::size_t size, int hint, const char* file, int line) {
    return operator new(size, hint, file, line);
}

void operator delete[](void* block, int hint, const char* file, int line) noexcept {
    operator delete(block, hint, file, line);
}
