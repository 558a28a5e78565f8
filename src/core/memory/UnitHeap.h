#pragma once

#include "core/memory/BlockPools.h"
#include "twf/thread/Mutex.h"

#include <atomic>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The system allocator, called through its GOT entry rather than a PLT stub: the jump saved pays for
// the size and region tests in front of it. Compilers without the attribute call it as any other.
#if __has_attribute(noplt)
#define UNIT_HEAP_NO_PLT __attribute__((noplt))
#else
#define UNIT_HEAP_NO_PLT
#endif
extern "C" void* UnitHeapSystemMalloc(size_t) noexcept __asm__("malloc") UNIT_HEAP_NO_PLT;
extern "C" void UnitHeapSystemFree(void*) noexcept __asm__("free") UNIT_HEAP_NO_PLT;
#undef UNIT_HEAP_NO_PLT

// The pooled small-block allocator: twelve pools of equal-sized blocks, reserved at the first
// allocation and kept for the whole process, serve every request that fits; the rest goes to the
// system malloc. Free accepts any pointer from any thread: pool blocks go back to their pool, others to
// free. Each thread keeps a few free blocks per pool (see BlockPools), so most calls take no lock.
// Built without POOLED_ALLOCATOR (sanitizer builds) every block comes from the system allocator.
class UnitHeap {
public:
    static constexpr int kMaxPools = 16;
    // The largest pool's blocks: larger requests go straight to malloc, without asking the pools.
    static constexpr size_t kLargestPoolBlock = 2048;
#ifdef POOLED_ALLOCATOR
    static constexpr bool kPoolsOn = true;
#else
    static constexpr bool kPoolsOn = false;
#endif

    struct PoolStats {
        int32_t blockSize;
        int32_t blockCount;
        int32_t assigned; // in use: blocks waiting in a thread's cache count as free
        int32_t highMark; // counts the blocks that thread caches held
        const void* base;
    };

    // hint, tag and line are accepted from the callers and not used. Inline, so that a request above
    // the pools costs its caller no call beyond malloc's.
    static void* Alloc(uint32_t, size_t size, const char*, int) {
        if (kPoolsOn && size <= kLargestPoolBlock) return PooledBlock(size);
        return SystemBlock(size);
    }
    // Inline too, one test: until the pools are reserved their region is empty; null is in no region,
    // and free ignores it.
    static void Free(void* block) noexcept {
        if (kPoolsOn && poolRegion_.holds(block)) return ReleasePooled(block);
        UnitHeapSystemFree(block);
    }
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
    // The block from the system allocator, reported when there is none.
    static void* SystemBlock(size_t size) {
        void* block = UnitHeapSystemMalloc(size);
        if (__builtin_expect(block == nullptr, 0)) ReportOutOfMemory();
        return block;
    }
    static void* PooledBlock(size_t size);
    // noexcept, so that a noexcept caller (operator delete) can end in a jump to it as well.
    static void ReleasePooled(void* block) noexcept;
    static BlockPools& ProcessPools();
    [[gnu::noinline]] static BlockPools& BuildPools();

    static inline std::atomic<BlockPools*> builtPools_{nullptr}; // set once the pools are built
    static inline BlockRegion poolRegion_;                       // the pools publish their region here
    static void* Shrink(void* block, size_t newSize, size_t oldSize);
    // The pool's block size, or what malloc reports.
    static size_t SizeOf(void* block);
    [[gnu::cold]] static void ReportOutOfMemory();
};

// Routes the cryptography library's allocations to the pooled allocator; before its first use.
void InstallCryptoAllocators();
