#include "core/memory/UnitHeap.h"

#include "twf/log/Log.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace {

#ifdef POOLED_ALLOCATOR
constexpr bool kPoolsOn = true;
#else
constexpr bool kPoolsOn = false;
#endif

struct PoolShape {
    int32_t blockSize;
    int32_t blockCount;
};

constexpr PoolShape kPoolShapes[] = {
    {16, 35000},  {32, 35000}, {48, 11000}, {64, 12000}, {96, 22000},  {128, 2400},
    {144, 12000}, {224, 4700}, {256, 1500}, {336, 3000}, {1128, 2800}, {2048, 1000},
};

// Blocks in use are packed at the front of `blocks` (by block number); `positions` maps a block number
// to its place there. The shape fields never change once built, so lookups read them unlocked.
struct Pool {
    int32_t blockSize;
    int32_t poolBytes;
    int32_t assigned;
    int32_t blockCount;
    int32_t highMark;
    char* base;
    int32_t* blocks;
    int32_t* positions;

    bool holds(const void* address) const {
        const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(base);
        return offset < static_cast<uintptr_t>(poolBytes);
    }
};

// Plain static storage, ready before any constructor runs.
Pool pools[UnitHeap::kMaxPools];
int poolCount = 0;
std::atomic<bool> poolsBuilt{false};

bool buildPool(Pool& pool, const PoolShape& shape) {
    pool = Pool{};
    const size_t bytes = static_cast<size_t>(shape.blockSize) * shape.blockCount;
    pool.base = static_cast<char*>(std::malloc(bytes));
    pool.blocks = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * shape.blockCount));
    pool.positions = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * shape.blockCount));
    if (!pool.base || !pool.blocks || !pool.positions) {
        std::free(pool.base);
        std::free(pool.blocks);
        std::free(pool.positions);
        pool = Pool{};
        return false;
    }
    for (int32_t i = 0; i < shape.blockCount; ++i) {
        pool.blocks[i] = i;
        pool.positions[i] = i;
    }
    pool.blockSize = shape.blockSize;
    pool.blockCount = shape.blockCount;
    pool.poolBytes = static_cast<int32_t>(bytes);
    return true;
}

// Built once under the lock, so that two threads allocating first cannot build two tables. A pool
// whose memory cannot be had is left out; its requests move on to larger pools or to malloc.
void ensurePoolsBuilt() {
    if (poolsBuilt.load(std::memory_order_acquire)) return;
    twf::ScopedLock<twf::Mutex> hold(UnitHeap::GetMutex());
    if (poolsBuilt.load(std::memory_order_relaxed)) return;
    for (const PoolShape& shape : kPoolShapes)
        if (poolCount < UnitHeap::kMaxPools && buildPool(pools[poolCount], shape)) ++poolCount;
    poolsBuilt.store(true, std::memory_order_release);
}

const Pool* poolHolding(const void* block) {
    if (!poolsBuilt.load(std::memory_order_acquire)) return nullptr;
    for (int i = 0; i < poolCount; ++i)
        if (pools[i].holds(block)) return &pools[i];
    return nullptr;
}

const Pool* firstPoolFitting(size_t size) {
    for (int i = 0; i < poolCount; ++i)
        if (static_cast<size_t>(pools[i].blockSize) >= size) return &pools[i];
    return nullptr;
}

void* takeBlock(Pool& pool) {
    const int32_t number = pool.blocks[pool.assigned++];
    if (pool.assigned > pool.highMark) pool.highMark = pool.assigned;
    return pool.base + static_cast<size_t>(number) * pool.blockSize;
}

// The released block swaps places with the last block in use, so it is the next one handed out.
void releaseBlock(Pool& pool, const void* block) {
    const int32_t number =
        static_cast<int32_t>((static_cast<const char*>(block) - pool.base) / pool.blockSize);
    const int32_t position = pool.positions[number];
    if (position >= pool.assigned) return; // already free: a second release must not corrupt the pool
    const int32_t last = --pool.assigned;
    const int32_t lastNumber = pool.blocks[last];
    if (lastNumber == number) return;
    pool.positions[number] = last;
    pool.positions[lastNumber] = position;
    pool.blocks[position] = lastNumber;
    pool.blocks[last] = number;
}

size_t sizeOf(void* block) {
    if (const Pool* pool = poolHolding(block)) return static_cast<size_t>(pool->blockSize);
    return malloc_usable_size(block);
}

} // namespace

twf::Mutex& UnitHeap::GetMutex() {
    // Never destroyed: operator delete reaches it from static destructors that run at process exit.
    alignas(twf::Mutex) static unsigned char storage[sizeof(twf::Mutex)];
    static twf::Mutex* mutex = new (storage) twf::Mutex(0);
    return *mutex;
}

bool UnitHeap::PoolsEnabled() {
    return kPoolsOn;
}

void* UnitHeap::Alloc(uint32_t, size_t size, const char*, int) {
    if (kPoolsOn) ensurePoolsBuilt();
    // Block sizes never change once built: a request no pool fits skips the lock.
    if (firstPoolFitting(size)) {
        twf::ScopedLock<twf::Mutex> hold(GetMutex());
        for (int i = 0; i < poolCount; ++i) {
            Pool& pool = pools[i];
            if (static_cast<size_t>(pool.blockSize) < size || pool.assigned == pool.blockCount) continue;
            return takeBlock(pool);
        }
    }
    // The system allocator is thread-safe: the fallback needs no lock of ours.
    void* block = std::malloc(size);
    if (!block) ReportOutOfMemory();
    return block;
}

void UnitHeap::Free(void* block) {
    if (!block) return;
    const Pool* holder = poolHolding(block);
    if (!holder) {
        std::free(block);
        return;
    }
    twf::ScopedLock<twf::Mutex> hold(GetMutex());
    releaseBlock(pools[holder - pools], block);
}

void* UnitHeap::Realloc(void* block, size_t size, const char*, int) {
    if (!block) return Alloc(0, size, nullptr, 0);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    const size_t oldSize = sizeOf(block);
    if (size == oldSize) return block;
    if (size < oldSize) return Shrink(block, size, oldSize);
    void* grown = Alloc(0, size, nullptr, 0);
    if (grown) {
        std::memcpy(grown, block, oldSize);
        Free(block);
    }
    return grown;
}

void* UnitHeap::Shrink(void* block, size_t newSize, size_t oldSize) {
    if (oldSize <= 64) return block;
    const Pool* holder = poolHolding(block);
    if (holder && holder == firstPoolFitting(newSize)) return block;
    void* moved = Alloc(0, newSize, nullptr, 0);
    if (moved) {
        std::memcpy(moved, block, newSize);
        Free(block);
    }
    return moved;
}

void UnitHeap::ReportOutOfMemory() {
    // Bytes the system allocator has handed out, the pools' memory included.
    const double allocatedMiB = static_cast<double>(mallinfo2().uordblks) / 1048576.0;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Fatal, "crashed at: total allocated: %.1f\n",
              allocatedMiB);
    std::fflush(stdout);
    std::raise(SIGABRT);
}

int UnitHeap::PoolCount() {
    return poolsBuilt.load(std::memory_order_acquire) ? poolCount : 0;
}

int UnitHeap::PoolHolding(const void* block) {
    const Pool* holder = poolHolding(block);
    return holder ? static_cast<int>(holder - pools) : -1;
}

UnitHeap::PoolStats UnitHeap::GetPoolStats(int pool) {
    const Pool& p = pools[pool];
    return PoolStats{p.blockSize, p.blockCount, p.assigned, p.highMark, p.base};
}

// Counters are read without the lock and may be changing.
void UnitHeap::PrintStats() {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Memory stats:\n");
    if (!kPoolsOn) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
                  "Unit heaps off: every block comes from the system allocator\n\n");
        return;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Unit heaps\n");
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
              "Size      num (size)   assigned  high-mark address\n");
    for (int i = 0; i < PoolCount(); ++i) {
        const PoolStats stats = GetPoolStats(i);
        const float mebibytes = static_cast<float>(stats.blockSize) * stats.blockCount / 1048576.0f;
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%i\t%i (%6.3f)\t%i\t%i\t%p\n",
                  stats.blockSize, stats.blockCount, mebibytes, stats.assigned, stats.highMark, stats.base);
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "\n");
}
