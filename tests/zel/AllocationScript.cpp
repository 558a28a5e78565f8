/*
 * Puts malloc and free behind the engine's allocation hooks and follows one block through them.
 * The hooks receive no object, so they reach the script through a global pointer; only one script
 * may therefore live at a time.
 */
#include "AllocationScript.h"

#include "zel/core/ZelAlloc.h"

#include <cstdlib>

namespace zeltest {
namespace {

AllocationScript* g_script = nullptr;

} // namespace

AllocationScript::AllocationScript(int32_t watchedSize, bool failAfterIt)
    : watchedSize_(watchedSize), failAfterIt_(failAfterIt) {
    g_script = this;
    zel::SetAllocationHooks(&Allocate, &Release);
}

AllocationScript::~AllocationScript() {
    // The hooks go first, because they use the pointer cleared next.
    zel::SetAllocationHooks(nullptr, nullptr);
    g_script = nullptr;
}

void* AllocationScript::Allocate(int32_t size, int32_t) {
    AllocationScript& script = *g_script;
    // block_ is set further down, so the watched allocation itself still succeeds and the failures
    // start with the next one.
    if (script.block_ && script.failAfterIt_) return nullptr;
    // malloc(0) may return null, which would look like a failed allocation.
    void* block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (!script.block_ && size == script.watchedSize_) script.block_ = block;
    return block;
}

void AllocationScript::Release(void* block) {
    if (block && block == g_script->block_) g_script->freed_ = true;
    std::free(block);
}

} // namespace zeltest
