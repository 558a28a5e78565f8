#include "core/memory/LibraryHooks.h"

#include "core/memory/UnitHeap.h"
#include "lumora/core/EngineAllocation.h"
#include "plume/base/Allocation.h"
#include "twf/core/Memory.h"
#include "twwebtools/Memory.h"
#include "zel/core/ZelAlloc.h"

#include <cstring>

namespace {

void* twfAlloc(size_t size) {
    return UnitHeap::Alloc(0, size, "[TWF]", 0);
}

// Hint 2, with the flag's lowest bit in bit 31.
void* engineAlloc(size_t size, int32_t flag) {
    const uint32_t hint = 2u | (static_cast<uint32_t>(flag) & 1u) << 31;
    return UnitHeap::Alloc(hint, size, "[LUMORA]", 0);
}

void* plumeAlloc(size_t size) {
    return UnitHeap::Alloc(0, size, "[Plume]", 0);
}

// The web tools' hint is not the pool's: every block of the tools takes hint 0, the caller's file as
// its tag.
void* twwtNew(size_t size, int32_t, const char* file, const char*, int32_t line) {
    return UnitHeap::Alloc(0, size, file, line);
}

void* twwtRealloc(void* block, size_t size, int32_t, const char* file, int32_t line) {
    return UnitHeap::Realloc(block, size, file, line);
}

} // namespace

void* ZelAlloc(int32_t size, int32_t) {
    return UnitHeap::Alloc(0, size > 0 ? static_cast<size_t>(size) : 0, "[Zel]", 0);
}

void ZelFree(void* block) {
    UnitHeap::Free(block);
}

void InstallLibraryHooks() {
    twf::setAllocationHooks(&twfAlloc, &UnitHeap::Free);
    lumora::setAllocationHooks(&engineAlloc, &UnitHeap::Free);
    plume::setAllocationHooks(&plumeAlloc, &UnitHeap::Free);
    twwt::SetAllocationHooks(&twwtNew, &twwtRealloc, &UnitHeap::Free);
    // The Musepack library keeps the C library's allocator: it offers no hook.
    zel::SetAllocationHooks(&ZelAlloc, &ZelFree);
}

void* LuaAlloc(void*, void* block, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        UnitHeap::Free(block);
        return nullptr;
    }
    if (!block) return UnitHeap::Alloc(0, newSize, "[LUA]", 0);
    if (oldSize >= newSize) return block;
    void* grown = UnitHeap::Alloc(0, newSize, "[LUA]", 0);
    if (grown) {
        std::memcpy(grown, block, oldSize);
        UnitHeap::Free(block);
    }
    return grown;
}
