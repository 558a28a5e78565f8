/*
 * Connects the inline entry points of the heap to one process-wide pool table and covers the
 * slower paths around it. A small request asks the pools first and falls back to the system
 * allocator, so where a block came from is decided by its address, not its size. Resizing builds
 * on that test: it works from a block's full capacity and moves the contents when the block no
 * longer suits.
 */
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

constexpr BlockPools::Shape kPoolShapes[] = {
    {16, 35000},  {32, 35000}, {48, 11000}, {64, 12000}, {96, 22000},  {128, 2400},
    {144, 12000}, {224, 4700}, {256, 1500}, {336, 3000}, {1128, 2800}, {2048, 1000},
};

// Relies on the shapes ascending, so that the last is the largest. Alloc compares against the
// constant before asking the pools, so a larger last pool alone would never see its requests.
static_assert(UnitHeap::kLargestPoolBlock == static_cast<size_t>(std::end(kPoolShapes)[-1].blockSize),
              "the heap's largest block is its last pool's");

} // namespace

// Never destroyed: operator delete reaches the pools from static destructors that run at process exit.
BlockPools& UnitHeap::BuildPools() {
    alignas(BlockPools) static unsigned char storage[sizeof(BlockPools)];
    static BlockPools* pools =
        new (storage) BlockPools(kPoolShapes, static_cast<int>(std::size(kPoolShapes)), &poolRegion_);
    // Threads racing here wait for the one static construction, then store the same pointer. The
    // release pairs with the acquire in ProcessPools, which therefore sees a finished table.
    builtPools_.store(pools, std::memory_order_release);
    return *pools;
}

BlockPools& UnitHeap::ProcessPools() {
    BlockPools* pools = builtPools_.load(std::memory_order_acquire);
    return pools ? *pools : BuildPools();
}

// Only a block in the region comes here, and the region is published after the pools are built.
void UnitHeap::ReleasePooled(void* block) noexcept {
    ProcessPools().release(block);
}

size_t UnitHeap::SizeOf(void* block) {
    const int pool = PoolHolding(block);
    // The capacity, not the size asked for: a 100-byte request served from the 128 pool reports
    // 128.
    if (pool >= 0) return static_cast<size_t>(ProcessPools().blockSize(pool));
    return malloc_usable_size(block);
}

twf::Mutex& UnitHeap::GetMutex() {
    return ProcessPools().mutex();
}

bool UnitHeap::PoolsEnabled() {
    return kPoolsOn;
}

void* UnitHeap::PooledBlock(size_t size) {
    if (void* block = ProcessPools().allocate(size)) return block;
    return SystemBlock(size);
}

void* UnitHeap::Realloc(void* block, size_t size, const char*, int) {
    if (!block) return Alloc(0, size, nullptr, 0);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    // With 100 bytes held in a 128 block, a resize to 120 goes to Shrink and stays in place, while
    // 200 moves to a larger block and copies all 128.
    const size_t oldSize = SizeOf(block);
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
    // A 2048 block cut to 1200 stays, since 1128 is too small, but cut to 1000 it moves. Without
    // the first test, a system block cut to 3000 would match, both sides being -1.
    if (holder >= 0 && holder == ProcessPools().firstPoolFitting(newSize)) return block;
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
    // Abnormal termination does not flush stdio, so buffered output would be lost.
    std::fflush(stdout);
    // Returns if a handler catches the signal and returns; the allocation then yields null, and
    // Realloc leaves the old block untouched.
    std::raise(SIGABRT);
}

int UnitHeap::PoolCount() {
    return kPoolsOn ? ProcessPools().poolCount() : 0;
}

// Memory outside the region is answered without reaching the pools.
int UnitHeap::PoolHolding(const void* block) {
    if (!kPoolsOn || !poolRegion_.holds(block)) return -1;
    return ProcessPools().poolHolding(block);
}

UnitHeap::PoolStats UnitHeap::GetPoolStats(int pool) {
    const BlockPools::Stats stats = ProcessPools().stats(pool);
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
        // For the first pool, 16 * 35000 = 560000 bytes, printed as 0.534.
        const float mebibytes = static_cast<float>(stats.blockSize) * stats.blockCount / 1048576.0f;
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%i\t%i (%6.3f)\t%i\t%i\t%p\n",
                  stats.blockSize, stats.blockCount, mebibytes, stats.assigned, stats.highMark, stats.base);
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "\n");
}
