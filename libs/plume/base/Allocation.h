#pragma once

#include <cstddef>

namespace plume {

using AllocateFunction = void* (*)(size_t size);
using FreeFunction = void (*)(void* block);

// The program points every allocation of the player at its own allocator once at start-up, before
// other threads run; until then, and in programs that install none, the system allocator serves.
// Null restores it.
void setAllocationHooks(AllocateFunction allocate, FreeFunction release);

// A block of at least `bytes` bytes; running out of memory ends the program.
void* allocate(size_t bytes);
// Null is ignored; the byte count is informational.
void deallocate(void* block, size_t bytes = 0);
// A block of `newSize` bytes holding the first min(newSize, oldSize) bytes of `block`, which is freed.
void* reallocate(void* block, size_t newSize, size_t oldSize);

// A base whose derived objects are created and freed through allocate/deallocate.
struct Allocated {
    static void* operator new(size_t bytes) { return allocate(bytes); }
    static void operator delete(void* block) { deallocate(block); }
};

} // namespace plume
