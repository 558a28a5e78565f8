#pragma once

#include <cstddef>
#include <cstdint>

// The engine's allocation hook: engine containers, strings and one-block objects take their storage
// from EngineAlloc and give it back through EngineFree (null is ignored). The flag's lowest bit
// selects an allocation hint. Callers never see null: running out of memory ends the program.
void* EngineAlloc(size_t size, int32_t flag);
void EngineFree(void* block);

namespace lumora {

using EngineAllocFunction = void* (*)(size_t size, int32_t flag);
using EngineFreeFunction = void (*)(void* block);

// The user allocator that makes boost's pools take their chunks from the engine's heap.
struct EngineUserAllocator {
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    static char* malloc(size_type bytes) { return static_cast<char*>(EngineAlloc(bytes, 0)); }
    static void free(char* block) { EngineFree(block); }
};

// The program installs its allocator once at start-up, before other threads run; until then, and in
// programs that install none, the system allocator serves. Null restores it.
void setAllocationHooks(EngineAllocFunction allocate, EngineFreeFunction release);

} // namespace lumora
