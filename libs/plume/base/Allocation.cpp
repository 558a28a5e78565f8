#include "plume/base/Allocation.h"
#include "twf/log/Log.h"

#include <cstdlib>
#include <cstring>

namespace plume {

namespace {

void* systemAllocate(size_t size) {
    return std::malloc(size != 0 ? size : 1);
}

AllocateFunction allocateHook = &systemAllocate;
FreeFunction releaseHook = &std::free;

} // namespace

void setAllocationHooks(AllocateFunction allocate, FreeFunction release) {
    allocateHook = allocate ? allocate : &systemAllocate;
    releaseHook = release ? release : &std::free;
}

void* allocate(size_t bytes) {
    void* block = allocateHook(bytes);
    if (!block) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Fatal,
                  "plume::allocate: out of memory (%zu bytes)\n", bytes);
        std::abort();
    }
    return block;
}

void deallocate(void* block, size_t) {
    if (block) releaseHook(block);
}

void* reallocate(void* block, size_t newSize, size_t oldSize) {
    void* grown = allocate(newSize);
    if (block) {
        std::memcpy(grown, block, newSize < oldSize ? newSize : oldSize);
        deallocate(block, oldSize);
    }
    return grown;
}

} // namespace plume
