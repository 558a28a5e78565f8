#pragma once

#include <cstddef>
#include <functional>

namespace gametest {

// An allocator under stress: allocate never fails; `spilled` tells a block that came from elsewhere
// than the first pool that fits its size (optional).
struct StressAllocator {
    std::function<void*(size_t)> allocate;
    std::function<void(void*)> release;
    std::function<bool(const void* block, size_t size)> spilled;
};

struct StressResult {
    int damagedBlocks = 0;  // a block whose contents changed while it was held: two owners at once
    int freedElsewhere = 0; // blocks released by a thread other than the one that allocated them
    int spilled = 0;
};

// Four threads allocate blocks of mixed sizes, fill them, keep a window of them alive and pass every
// other one to the next thread, which checks and releases it; the rest they release themselves. Every
// block is released before this returns.
StressResult stressAcrossThreads(const StressAllocator& allocator);

} // namespace gametest
