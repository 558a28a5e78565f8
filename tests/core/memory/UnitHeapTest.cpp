/*
 * Tests UnitHeap through its static functions: which pool serves a size, what happens when a pool
 * is full, how Realloc moves blocks, and whether the counts survive threads and repeated releases.
 * The pools are shared by the whole process, so most tests note the assigned counts first and
 * compare with them at the end instead of expecting zero. Tests on the fixture are skipped in a
 * build without pools; the last two stand outside it, one for any build and one for builds without
 * pools.
 */
#include "core/memory/UnitHeap.h"

#include "BlockStress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The pool table as it is documented: block size and block count.
struct Row {
    int blockSize;
    int blockCount;
};
// The row number is the pool number used throughout the tests. The sizes rise, so the first row
// that is large enough is also the smallest that fits.
const Row kTable[] = {{16, 35000},  {32, 35000}, {48, 11000}, {64, 12000}, {96, 22000},  {128, 2400},
                      {144, 12000}, {224, 4700}, {256, 1500}, {336, 3000}, {1128, 2800}, {2048, 1000}};

int assigned(int pool) {
    return UnitHeap::GetPoolStats(pool).assigned;
}

void* alloc(size_t size) {
    return UnitHeap::Alloc(0, size, nullptr, 0);
}

class UnitHeapTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running. The allocation comes before any test
    // reads the pool statistics, and its block goes straight back.
    void SetUp() override {
        if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
        UnitHeap::Free(alloc(1)); // builds the pools
    }
};

TEST_F(UnitHeapTest, BuildsTheTwelvePoolsInTableOrder) {
    ASSERT_EQ(UnitHeap::PoolCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(UnitHeap::GetPoolStats(i).blockSize, kTable[i].blockSize) << i;
        EXPECT_EQ(UnitHeap::GetPoolStats(i).blockCount, kTable[i].blockCount) << i;
    }
}

// The cases sit on and around the limits: 16 still fits pool 0 while 17 needs the 32-byte pool 1,
// and 2048 fills a block of the last pool exactly while 2049 belongs to no pool, shown as -1.
TEST_F(UnitHeapTest, RequestsGoToTheSmallestFittingPoolOrToMalloc) {
    const struct {
        size_t size;
        int pool;
    } cases[] = {{0, 0},   {16, 0},    {17, 1},    {40, 2},    {100, 5},
                 {129, 6}, {1000, 10}, {2048, 11}, {2049, -1}, {100000, -1}};
    for (const auto& c : cases) {
        void* block = alloc(c.size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(UnitHeap::PoolHolding(block), c.pool) << c.size;
        UnitHeap::Free(block);
    }
}

TEST_F(UnitHeapTest, FullPoolPassesRequestsToTheNextLargerPool) {
    // Other live threads of the process may keep a few pool blocks in their caches: those stay out of
    // reach here, so the pool is full at the first block that comes from elsewhere.
    const int before = assigned(0);
    std::vector<void*> blocks;
    void* spilled = nullptr;
    while (!spilled) {
        void* block = alloc(16);
        // Bounds the loop: if requests never left pool 0, the test would stop once it held more
        // blocks than the pool has.
        ASSERT_LE(blocks.size(), static_cast<size_t>(kTable[0].blockCount)) << "the pool never filled";
        if (UnitHeap::PoolHolding(block) == 0)
            blocks.push_back(block);
        else
            spilled = block;
    }
    // An upper limit and not an equality, because blocks in other threads' caches cannot be
    // reached from here.
    EXPECT_LE(static_cast<int>(blocks.size()), kTable[0].blockCount - before);
    EXPECT_EQ(UnitHeap::GetPoolStats(0).highMark, kTable[0].blockCount);
    EXPECT_EQ(UnitHeap::PoolHolding(spilled), 1);
    UnitHeap::Free(spilled);
    for (void* block : blocks)
        UnitHeap::Free(block);
    EXPECT_EQ(assigned(0), before);
}

// The pool hands blocks out again last in, first out. Each release is followed at once by an
// allocation of the same size, so all three blocks are in use again at the end and each is freed
// once more.
TEST_F(UnitHeapTest, ReleasedBlockIsTheNextOneHandedOut) {
    void* first = alloc(200); // the 224-byte pool
    void* second = alloc(200);
    void* third = alloc(200);
    ASSERT_EQ(UnitHeap::PoolHolding(first), 7);
    UnitHeap::Free(first); // not the last in use: swapped with it
    EXPECT_EQ(alloc(200), first);
    UnitHeap::Free(third); // the last in use
    EXPECT_EQ(alloc(200), third);
    for (void* block : {first, second, third})
        UnitHeap::Free(block);
}

// The count is compared after both releases: had the second one been counted too, it would end one
// below its starting value.
TEST_F(UnitHeapTest, SecondReleaseOfABlockLeavesThePoolIntact) {
    const int before = assigned(8);
    void* block = alloc(256);
    UnitHeap::Free(block);
    UnitHeap::Free(block);
    EXPECT_EQ(assigned(8), before);
}

TEST_F(UnitHeapTest, FreeOfNullOrOfAMallocBlockLeavesThePoolsAlone) {
    std::vector<int> before;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        before.push_back(assigned(i));
    UnitHeap::Free(nullptr);
    // 24 bytes would fit the 32-byte pool, but the block did not come from there, so no pool's
    // count may drop.
    UnitHeap::Free(std::malloc(24));
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        EXPECT_EQ(assigned(i), before[i]) << i;
}

// Both the address and the pool are checked, since a block may stay where it is although the size
// changed. For example, 96 to 80 stays because 80 does not fit the 64-byte pool, while 96 to 40
// moves to pool 2.
TEST_F(UnitHeapTest, ReallocKeepsOrMovesBlocksAsTheirPoolsDecide) {
    const struct {
        size_t from;
        size_t to;
        bool kept;
        int pool;
    } cases[] = {
        {48, 40, true, 2},      // at most 64 bytes: kept
        {96, 80, true, 4},      // the 96-byte pool is still the first that fits
        {96, 40, false, 2},     // moved into the 48-byte pool
        {96, 96, true, 4},      // same size
        {48, 100, false, 5},    // grown
        {3000, 500, false, 10}, // from malloc into the first pool that fits
    };
    for (const auto& c : cases) {
        auto* block = static_cast<unsigned char*>(alloc(c.from));
        for (size_t i = 0; i < c.from; ++i)
            block[i] = static_cast<unsigned char>(i * 7);
        auto* result = static_cast<unsigned char*>(UnitHeap::Realloc(block, c.to, nullptr, 0));
        EXPECT_EQ(result == block, c.kept) << c.from << " to " << c.to;
        EXPECT_EQ(UnitHeap::PoolHolding(result), c.pool) << c.from << " to " << c.to;
        // Only the bytes that both sizes cover have to survive: 40 of them for 96 to 40, 48 for 48
        // to 100.
        for (size_t i = 0; i < std::min(c.from, c.to); ++i)
            ASSERT_EQ(result[i], static_cast<unsigned char>(i * 7))
                << c.from << " to " << c.to << " byte " << i;
        UnitHeap::Free(result);
    }
}

TEST_F(UnitHeapTest, ReallocToZeroFreesAndOfNullAllocates) {
    const int before = assigned(4);
    void* block = alloc(96);
    // The null result means the block is already released, as the count shows, so it must not be
    // freed again.
    EXPECT_EQ(UnitHeap::Realloc(block, 0, nullptr, 0), nullptr);
    EXPECT_EQ(assigned(4), before);
    void* fresh = UnitHeap::Realloc(nullptr, 90, nullptr, 0);
    EXPECT_EQ(UnitHeap::PoolHolding(fresh), 4);
    UnitHeap::Free(fresh);
}

// Each step runs on a thread of its own: a new thread's cache starts empty, so what it hands out comes
// from the top of the pool, whatever blocks earlier tests left in this thread's cache.
TEST_F(UnitHeapTest, BlockFreedOnAnotherThreadReturnsToItsPool) {
    const int before = assigned(9);
    void* block = nullptr;
    // The join makes it safe to read the pointer that the thread wrote.
    std::thread([&block] { block = alloc(300); }).join();
    ASSERT_EQ(UnitHeap::PoolHolding(block), 9);
    // When this thread has ended, the block is back in the pool itself and no longer in a cache,
    // so the next new thread can be given it.
    std::thread([block] { UnitHeap::Free(block); }).join();
    EXPECT_EQ(assigned(9), before);
    void* again = nullptr;
    std::thread([&again] { again = alloc(300); }).join();
    EXPECT_EQ(again, block);
    UnitHeap::Free(again);
}

TEST_F(UnitHeapTest, ThreadsAllocatingAndFreeingTogetherLeaveTheCountsAsTheyWere) {
    std::vector<int> before;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        before.push_back(assigned(i));
    std::vector<std::thread> threads;
    // A block handed to two threads at once shows up as a mark the other thread overwrote.
    std::atomic<bool> overlap{false};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &overlap] {
            std::vector<std::pair<uint32_t*, uint32_t>> mine;
            for (uint32_t round = 0; round < 20000; ++round) {
                // The thread number sits above bit 23 and the round, below 20000, beneath it, so
                // no two blocks share a mark: thread 2 in round 5 writes 0x02000005.
                const uint32_t mark = static_cast<uint32_t>(t) << 24 | round;
                // Sizes run from 16 to 1116 bytes. The smallest just holds the four 32-bit words
                // that the write to block[3] needs.
                auto* block = static_cast<uint32_t*>(alloc(16 + (round % 12) * 100));
                block[0] = block[3] = mark;
                mine.emplace_back(block, mark);
                if (mine.size() > 50) {
                    const auto [oldest, expected] = mine.front();
                    // The marks have to be read before the release, because afterwards another
                    // thread may own the block and write its own.
                    if (oldest[0] != expected || oldest[3] != expected) overlap = true;
                    UnitHeap::Free(oldest);
                    mine.erase(mine.begin());
                }
            }
            for (const auto& entry : mine)
                UnitHeap::Free(entry.first);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlap);
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        EXPECT_EQ(assigned(i), before[i]) << i;
}

TEST_F(UnitHeapTest, FourThreadsFreeingEachOthersBlocksLeaveEveryPoolAsItWas) {
    std::vector<int> before;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        before.push_back(assigned(i));
    // The optional spilled callback stays unset here, so the stress run counts no spills and only
    // damage and releases by other threads are looked at.
    gametest::StressAllocator allocator;
    allocator.allocate = [](size_t size) { return alloc(size); };
    allocator.release = [](void* block) { UnitHeap::Free(block); };
    const gametest::StressResult result = gametest::stressAcrossThreads(allocator);
    EXPECT_EQ(result.damagedBlocks, 0);
    EXPECT_GT(result.freedElsewhere, 0);
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        EXPECT_EQ(assigned(i), before[i]) << i;
}

TEST_F(UnitHeapTest, PrintStatsWritesTheHeadingsAndOneLinePerPool) {
    ::testing::internal::CaptureStdout();
    UnitHeap::PrintStats();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    std::string expected = "Memory stats:\nUnit heaps\nSize      num (size)   assigned  high-mark address\n";
    for (int i = 0; i < 12; ++i) {
        // The counts and the address are read after the printing, so the comparison relies on no
        // pool changing in between.
        const UnitHeap::PoolStats stats = UnitHeap::GetPoolStats(i);
        // The pool's memory in MiB, worked out from the table.
        const double mebibytes = static_cast<double>(kTable[i].blockSize) * kTable[i].blockCount / 1048576.0;
        char line[160];
        std::snprintf(line, sizeof(line), "%d\t%d (%6.3f)\t%d\t%d\t%p\n", kTable[i].blockSize,
                      kTable[i].blockCount, mebibytes, stats.assigned, stats.highMark, stats.base);
        expected += line;
    }
    expected += "\n";
    EXPECT_EQ(printed, expected);
    // These two rows are written out by hand, so that a mistake made in both the printed and the
    // expected calculation would still show: 16 * 35000 / 1048576 is 0.534, padded to six
    // characters.
    EXPECT_NE(printed.find("16\t35000 ( 0.534)\t"), std::string::npos);
    EXPECT_NE(printed.find("1128\t2800 ( 3.012)\t"), std::string::npos);
}

// The block starts out in malloc, grows past the largest pool size of 2048 and then shrinks to a
// size that a pool can serve. Each Realloc ends the life of the pointer passed in, so only the
// newest one is used.
TEST(UnitHeapAnyBuildTest, ReallocKeepsTheContentsWhetherItGrowsOrShrinks) {
    auto* block = static_cast<unsigned char*>(std::malloc(100));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<unsigned char>(i);
    auto* grown = static_cast<unsigned char*>(UnitHeap::Realloc(block, 5000, nullptr, 0));
    auto* shrunk = static_cast<unsigned char*>(UnitHeap::Realloc(grown, 10, nullptr, 0));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(shrunk[i], i);
    EXPECT_EQ(UnitHeap::Realloc(shrunk, 0, nullptr, 0), nullptr);
}

// The counterpart of the fixture's skip: this one runs only where the pools are off.
TEST(UnitHeapWithoutPoolsTest, PrintStatsSaysThePoolsAreOff) {
    if (UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built with the pools";
    ::testing::internal::CaptureStdout();
    UnitHeap::PrintStats();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Memory stats:\nUnit heaps off: every block comes from the system allocator\n\n");
}

} // namespace
