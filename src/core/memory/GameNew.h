#pragma once

#include <cstddef>

// The game's allocation form of new: its classes are created with `GAME_NEW T(...)` and released with
// the global delete. Hint, file and line are accepted and dropped.
void* operator new(std::size_t size, int hint, const char* file, int line);
void* operator new[](std::size_t size, int hint, const char* file, int line);
// Run when a constructor called through the forms above throws.
void operator delete(void* block, int hint, const char* file, int line) noexcept;
void operator delete[](void* block, int hint, const char* file, int line) noexcept;

// The game's spelling of its form; the objects it makes come from the pools.
#define GAME_NEW new (0, nullptr, 0)
