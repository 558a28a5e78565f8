#pragma once

#include "twf/thread/Mutex.h"

#include <cstddef>
#include <cstdint>

// The pooled small-block allocator: twelve pools of equal-sized blocks, reserved at the first
// allocation and kept for the whole process, serve every request that fits; the rest goes to the
// system malloc. Free accepts any pointer from any thread: pool blocks go back to their pool, others to
// free. Each thread keeps a few free blocks per pool (see BlockPools), so most calls take no lock.
// Built without POOLED_ALLOCATOR (sanitizer builds) every block comes from the system allocator.
class UnitHeap {
public:
    static constexpr int kMaxPools = 16;

    struct PoolStats {
        int32_t blockSize;
        int32_t blockCount;
        int32_t assigned; // in use: blocks waiting in a thread's cache count as free
        int32_t highMark; // counts the blocks that thread caches held
        const void* base;
    };

    // hint, tag and line are accepted from the callers and not used.
    static void* Alloc(uint32_t hint, size_t size, const char* tag, int line);
    static void Free(void* block);
    // realloc semantics; file and line are not used.
    static void* Realloc(void* block, size_t size, const char* file, int line);
    static void PrintStats();
    // The start-up hook: the pools are built by the first allocation, so there is nothing left to do.
    static void Init() {}
    static twf::Mutex& GetMutex();

    static bool PoolsEnabled();
    static int PoolCount(); // 0 before the first allocation
    static PoolStats GetPoolStats(int pool);
    static int PoolHolding(const void* block); // the pool number, or -1 for other memory

private:
    static void* Shrink(void* block, size_t newSize, size_t oldSize);
    static void ReportOutOfMemory();
};

// Routes the cryptography library's allocations to the pooled allocator; before its first use.
void InstallCryptoAllocators();
