#pragma once

#include <cstddef>
#include <cstdint>

// Points the allocation hooks of the program's libraries at the pooled allocator. Called by the game
// factory before anything else allocates through them.
void InstallLibraryHooks();

// The audio engine's allocation pair, on the pooled allocator.
void* ZelAlloc(int32_t size, int32_t unused);
void ZelFree(void* block);

// The allocator function handed to every Lua state: a shrinking block keeps its place.
void* LuaAlloc(void* userData, void* block, size_t oldSize, size_t newSize);
