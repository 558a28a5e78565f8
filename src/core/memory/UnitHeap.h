#pragma once

#include <cstddef>

// The pooled small-block allocator behind the game's allocations and the libraries' hooks.
class UnitHeap {
public:
    static void* Malloc(size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
    static void PrintStats();
};

// Routes the cryptography library's allocations to the pooled allocator; before its first use.
void InstallCryptoAllocators();
