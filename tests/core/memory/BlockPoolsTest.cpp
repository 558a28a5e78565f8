#include "core/memory/BlockPools.h"

#include "BlockStress.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A table of its own, so that these run in every build, the sanitizer builds (pools off) included.
namespace {

int assigned(const BlockPools& pools, int pool) {
    return pools.stats(pool).assigned;
}

TEST(BlockPoolsTest, FullPoolsPassRequestsToTheLargerPoolsAndThenRefuse) {
    const BlockPools::Shape shapes[] = {{16, 4}, {32, 4}};
    BlockPools pools(shapes, 2);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(pools.allocate(10));
        ASSERT_NE(blocks.back(), nullptr) << i;
        EXPECT_EQ(pools.poolHolding(blocks.back()), i < 4 ? 0 : 1) << i;
    }
    EXPECT_EQ(pools.allocate(10), nullptr);
    EXPECT_EQ(pools.allocate(33), nullptr); // fits no pool
    EXPECT_EQ(assigned(pools, 0), 4);
    EXPECT_EQ(pools.stats(0).highMark, 4);
    for (void* block : blocks)
        EXPECT_TRUE(pools.release(block));
    EXPECT_EQ(assigned(pools, 0), 0);
    EXPECT_EQ(assigned(pools, 1), 0);
}

// The region a table publishes holds its blocks and nothing else: nothing before the first allocation
// and nothing once the table is gone, so that its owner may keep testing it.
TEST(BlockPoolsTest, APublishedRegionHoldsTheBlocksWhileTheTableLives) {
    const BlockPools::Shape shapes[] = {{64, 16}};
    BlockRegion region;
    const void* first = nullptr;
    {
        BlockPools pools(shapes, 1, &region);
        EXPECT_FALSE(region.holds(nullptr));
        EXPECT_FALSE(region.holds(&region));
        void* block = pools.allocate(64);
        ASSERT_NE(block, nullptr);
        first = pools.stats(0).base;
        const char* base = static_cast<const char*>(first);
        const size_t page = 4096; // the region ends with the page its last block is on
        const struct {
            const void* address;
            bool held;
        } cases[] = {
            {block, true},        {base, true},     {base + 64 * 16 - 1, true}, {base - 1, false},
            {base + page, false}, {nullptr, false}, {&region, false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(region.holds(c.address), c.held) << c.address;
        EXPECT_TRUE(pools.release(block));
    }
    EXPECT_FALSE(region.holds(first));
}

TEST(BlockPoolsTest, SecondReleasesAndForeignMemoryLeaveTheCountsAlone) {
    const BlockPools::Shape shapes[] = {{64, 16}};
    BlockPools pools(shapes, 1);
    void* kept = pools.allocate(64);
    void* block = pools.allocate(64);
    EXPECT_TRUE(pools.release(block));
    EXPECT_TRUE(pools.release(block));
    EXPECT_TRUE(pools.release(static_cast<char*>(kept) + 8)); // inside a block: that block
    EXPECT_TRUE(pools.release(kept));
    EXPECT_EQ(assigned(pools, 0), 0);
    void* foreign = std::malloc(64);
    EXPECT_FALSE(pools.release(foreign));
    std::free(foreign);
    // Two allocations after the double release get two blocks.
    void* first = pools.allocate(64);
    void* second = pools.allocate(64);
    EXPECT_NE(first, second);
    pools.release(first);
    pools.release(second);
}

// Without its cache going back when the thread ends, the main thread would find the pool short.
TEST(BlockPoolsTest, AThreadsCacheGoesBackToThePoolsWhenItEnds) {
    const BlockPools::Shape shapes[] = {{64, 8}};
    BlockPools pools(shapes, 1);
    std::thread([&pools] {
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i)
            blocks.push_back(pools.allocate(64));
        for (void* block : blocks)
            pools.release(block);
    }).join();
    EXPECT_EQ(assigned(pools, 0), 0);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(pools.allocate(64));
        ASSERT_NE(blocks.back(), nullptr) << i;
    }
    for (void* block : blocks)
        pools.release(block);
}

// A thread that outlives a table must not use its cache of that table with the next one.
TEST(BlockPoolsTest, AThreadOutlivingATableStartsAFreshCacheWithTheNext) {
    const BlockPools::Shape shapes[] = {{32, 64}};
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [&] { return step == wanted; });
    };
    auto advance = [&] {
        std::lock_guard<std::mutex> hold(mutex);
        ++step;
        changed.notify_all();
    };
    auto first = std::make_unique<BlockPools>(shapes, 1);
    std::unique_ptr<BlockPools> second;
    bool inSecond = false;
    std::thread worker([&] {
        for (int i = 0; i < 4; ++i)
            first->release(first->allocate(32)); // leaves free blocks in this thread's cache
        advance();
        waitFor(2);
        void* block = second->allocate(32);
        inSecond = second->poolHolding(block) == 0;
        second->release(block);
        advance();
    });
    waitFor(1);
    first.reset();
    second = std::make_unique<BlockPools>(shapes, 1);
    advance();
    waitFor(3);
    worker.join();
    EXPECT_TRUE(inSecond);
    EXPECT_EQ(second->stats(0).highMark, 1); // taken from the new table, not from a stale cache
    EXPECT_EQ(assigned(*second, 0), 0);
}

TEST(BlockPoolsTest, FourThreadsFreeingEachOthersBlocksEndWithEveryPoolEmpty) {
    // Small pools, so that they fill and requests move on to the larger pools and to malloc.
    const BlockPools::Shape shapes[] = {{16, 40}, {48, 40}, {128, 30}, {512, 20}};
    BlockPools pools(shapes, 4);
    gametest::StressAllocator allocator;
    allocator.allocate = [&pools](size_t size) {
        void* block = pools.allocate(size);
        return block ? block : std::malloc(size);
    };
    allocator.release = [&pools](void* block) {
        if (!pools.release(block)) std::free(block);
    };
    allocator.spilled = [&pools](const void* block, size_t size) {
        return pools.poolHolding(block) != pools.firstPoolFitting(size);
    };
    const gametest::StressResult result = gametest::stressAcrossThreads(allocator);
    EXPECT_EQ(result.damagedBlocks, 0);
    EXPECT_GT(result.freedElsewhere, 0);
    EXPECT_GT(result.spilled, 0) << "the pools never filled";
    for (int i = 0; i < pools.poolCount(); ++i)
        EXPECT_EQ(assigned(pools, i), 0) << i;
}

} // namespace
