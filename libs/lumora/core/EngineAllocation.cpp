/*
 * Sends engine allocations through a replaceable pair of function pointers, malloc and free until
 * others are installed, and turns a failed allocation into a logged abort.
 */
#include "lumora/core/EngineAllocation.h"
#include "twf/log/Log.h"

#include <cstdlib>

namespace {

void* systemAlloc(size_t size, int32_t) {
    // malloc(0) may answer null, which EngineAlloc would take for exhausted memory, so an empty
    // request asks for one byte.
    return std::malloc(size != 0 ? size : 1);
}

lumora::EngineAllocFunction allocateHook = &systemAlloc;
lumora::EngineFreeFunction releaseHook = &std::free;

} // namespace

void* EngineAlloc(size_t size, int32_t flag) {
    void* block = allocateHook(size, flag);
    if (!block) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Fatal, "EngineAlloc: out of memory (%zu bytes)\n",
                  size);
        std::abort();
    }
    return block;
}

void EngineFree(void* block) {
    if (block) releaseHook(block);
}

namespace lumora {

// A block goes to whichever release function is installed when it is freed, so a new pair must
// accept blocks that are still out.
void setAllocationHooks(EngineAllocFunction allocate, EngineFreeFunction release) {
    allocateHook = allocate ? allocate : &systemAlloc;
    releaseHook = release ? release : &std::free;
}

} // namespace lumora
