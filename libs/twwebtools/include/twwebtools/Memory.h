#pragma once

#include <cstddef>
#include <cstdint>

// The web tools' allocation hooks: the objects of the tools (and of the libraries whose classes derive
// from their bases) and their growable buffers take their memory here. The game installs its
// allocator once at start-up, before other threads run; until then, and in programs that install
// none, the system allocator serves. The hint, file, function and line describe the caller.
void* TwwtNew(size_t size, int32_t hint, const char* file, const char* function, int32_t line);
// Null on failure, the old block then still valid; a null block allocates.
void* TwwtRealloc(void* block, size_t size, int32_t hint, const char* file, int32_t line);
void TwwtFree(void* block);

namespace twwt {

// The hint the tools' own call sites pass.
constexpr int32_t kAllocationHint = 4;

using NewFunction = void* (*)(size_t size, int32_t hint, const char* file, const char* function,
                              int32_t line);
using ReallocFunction = void* (*)(void* block, size_t size, int32_t hint, const char* file, int32_t line);
using FreeFunction = void (*)(void* block);

// Null restores the system allocator.
void SetAllocationHooks(NewFunction allocate, ReallocFunction reallocate, FreeFunction release);

} // namespace twwt
