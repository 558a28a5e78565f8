#include "core/memory/UnitHeap.h"

#include "core/memory/BlockPools.h"
#include "twf/log/Log.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <malloc.h>
#include <new>

namespace {

#ifdef POOLED_ALLOCATOR
constexpr bool kPoolsOn = true;
#else
constexpr bool kPoolsOn = false;
#endif

constexpr BlockPools::Shape kPoolShapes[] = {
    {16, 35000},  {32, 35000}, {48, 11000}, {64, 12000}, {96, 22000},  {128, 2400},
    {144, 12000}, {224, 4700}, {256, 1500}, {336, 3000}, {1128, 2800}, {2048, 1000},
};

// Larger requests go straight to malloc, without asking the pools.
constexpr size_t kLargestPoolBlock = static_cast<size_t>(std::end(kPoolShapes)[-1].blockSize);

std::atomic<BlockPools*> builtPools{nullptr};

// Never destroyed: operator delete reaches the pools from static destructors that run at process exit.
[[gnu::noinline]] BlockPools& buildPools() {
    alignas(BlockPools) static unsigned char storage[sizeof(BlockPools)];
    static BlockPools* pools =
        new (storage) BlockPools(kPoolShapes, static_cast<int>(std::size(kPoolShapes)));
    builtPools.store(pools, std::memory_order_release);
    return *pools;
}

BlockPools& processPools() {
    BlockPools* pools = builtPools.load(std::memory_order_acquire);
    return pools ? *pools : buildPools();
}

size_t sizeOf(void* block) {
    const int pool = UnitHeap::PoolHolding(block);
    if (pool >= 0) return static_cast<size_t>(processPools().blockSize(pool));
    return malloc_usable_size(block);
}

} // namespace

twf::Mutex& UnitHeap::GetMutex() {
    return processPools().mutex();
}

bool UnitHeap::PoolsEnabled() {
    return kPoolsOn;
}

void* UnitHeap::Alloc(uint32_t, size_t size, const char*, int) {
    if (kPoolsOn && size <= kLargestPoolBlock) {
        if (void* block = processPools().allocate(size)) return block;
    }
    void* block = std::malloc(size);
    if (!block) ReportOutOfMemory();
    return block;
}

void UnitHeap::Free(void* block) {
    if (!block) return;
    if (kPoolsOn) {
        BlockPools& pools = processPools();
        if (pools.inRegion(block) && pools.release(block)) return;
    }
    std::free(block);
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
    const int holder = PoolHolding(block);
    if (holder >= 0 && holder == processPools().firstPoolFitting(newSize)) return block;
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
    return kPoolsOn ? processPools().poolCount() : 0;
}

int UnitHeap::PoolHolding(const void* block) {
    return kPoolsOn ? processPools().poolHolding(block) : -1;
}

UnitHeap::PoolStats UnitHeap::GetPoolStats(int pool) {
    const BlockPools::Stats stats = processPools().stats(pool);
    return PoolStats{stats.blockSize, stats.blockCount, stats.assigned, stats.highMark, stats.base};
}

// Each pool's figures are taken under the lock; between pools they may be changing.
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
