// The program's replacements of the global allocation functions. The plain new is the system
// allocator (the standard containers never touch the pools); every delete passes through
// UnitHeap::Free, which hands blocks outside the pools to the system free. Every new and delete form
// is replaced, so that none depends on how the runtime forwards them (a sanitizer's runtime brings
// array forms of its own, which its free would not accept).
#include "core/memory/UnitHeap.h"

#include <cstdlib>
#include <new>

#ifdef POOLED_ALLOCATOR

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size != 0 ? size : 1)) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* block) noexcept {
    UnitHeap::Free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    UnitHeap::Free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    UnitHeap::Free(block);
}

void operator delete[](void* block) noexcept {
    UnitHeap::Free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    UnitHeap::Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    UnitHeap::Free(block);
}

#endif
