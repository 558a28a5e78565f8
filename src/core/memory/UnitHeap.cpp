#include "core/memory/UnitHeap.h"

#include <cstdlib>

// Until the pools exist every block comes from the system allocator.
void* UnitHeap::Malloc(size_t size) {
    return std::malloc(size);
}

void* UnitHeap::Realloc(void* block, size_t size) {
    return std::realloc(block, size);
}

void UnitHeap::Free(void* block) {
    std::free(block);
}

void UnitHeap::PrintStats() {}
