/*
 * Routes the engine's allocations through two replaceable function pointers that fall back to
 * malloc and free.
 */
#include "zel/core/ZelAlloc.h"

#include <cstdlib>

namespace zel {
namespace {

void* MallocHook(int32_t size, int32_t) {
    // A size of 0 still asks for one byte, since callers take null for a failure.
    return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : std::malloc(1);
}

AllocFunction g_alloc = &MallocHook;
FreeFunction g_free = &std::free;

} // namespace

void SetAllocationHooks(AllocFunction alloc, FreeFunction release) {
    g_alloc = alloc ? alloc : &MallocHook;
    g_free = release ? release : &std::free;
}

void* Alloc(int32_t size) {
    return g_alloc(size, 0);
}

// Uses the hook in force now, so hooks must match the one that allocated the block.
void Free(void* block) {
    if (block) g_free(block);
}

void* ZelAllocated::operator new(std::size_t size) noexcept {
    if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return nullptr;
    return Alloc(static_cast<int32_t>(size));
}

void ZelAllocated::operator delete(void* block) noexcept {
    Free(block);
}

} // namespace zel
