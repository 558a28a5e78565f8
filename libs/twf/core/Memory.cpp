/*
 * Routes framework allocations through two replaceable function pointers that start at malloc and
 * free; a block has to be released by the counterpart of what allocated it.
 */
#include "twf/core/Memory.h"

#include <cstdlib>

namespace {

twf::AllocateFunction allocateHook = &std::malloc;
twf::ReleaseFunction releaseHook = &std::free;

} // namespace

void* TwfAlloc(size_t size) {
    return allocateHook(size);
}

void TwfFree(void* block) {
    releaseHook(block);
}

namespace twf {

void setAllocationHooks(AllocateFunction allocate, ReleaseFunction release) {
    allocateHook = allocate ? allocate : &std::malloc;
    releaseHook = release ? release : &std::free;
}

} // namespace twf
