#pragma once

#include <cstddef>

// The framework's allocation hook: the blocks the framework keeps for itself come from TwfAlloc and
// go back through TwfFree. The game installs its allocator once at start-up, before other threads
// run; until then, and in programs that install none, the system allocator serves.
void* TwfAlloc(size_t size);
void TwfFree(void* block);

namespace twf {

using AllocateFunction = void* (*)(size_t size);
using ReleaseFunction = void (*)(void* block);

// Null restores the system allocator.
void setAllocationHooks(AllocateFunction allocate, ReleaseFunction release);

} // namespace twf
