/*
 * Tests a per-thread heap that serves short-lived buffers from a fixed area and falls back to the
 * general heap. The first group drives a heap object directly and reads block headers to check
 * layout, merging and the lowering of the top. The second starts and stops the engine inside a
 * framework scope and checks which thread gets an area and what happens to it at shutdown. The
 * last test calls the thread start and exit hooks by hand.
 */
#include "lumora/core/ProcessBufferHeap.h"

#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"

#include "lumora/core/EngineModules.h"
#include "twf/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using lumora::core::CProcessBufferHeap;

// Header word of the block whose payload is given.
int32_t headerOf(void* payload) {
    // The header is the 32-bit word right before the payload. It counts the words of the whole
    // block, header and trailer included, and is negative while the block is free.
    return static_cast<int32_t*>(payload)[-1];
}

TEST(ProcessBufferHeapTest, AZeroByteRequestTakesATwoWordBlockWithADistinctPointer) {
    CProcessBufferHeap heap(64);
    void* first = heap.allocate(0);
    void* second = heap.allocate(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(heap.contains(first));
    EXPECT_EQ(headerOf(first), 2);
    // Each empty block is a header and a trailer of 4 bytes, so two of them use 16 bytes. The
    // words they occupy are what keeps the two pointers apart.
    EXPECT_EQ(heap.getFreeBytes(), 64u - 16u);
    heap.release(second);
    heap.release(first);
    EXPECT_FALSE(heap.hasBlocksInUse());
}

TEST(ProcessBufferHeapTest, PayloadsAreEightByteAlignedAndBlocksHoldEvenWordCounts) {
    CProcessBufferHeap heap(256);
    std::vector<void*> blocks;
    for (size_t bytes : {1u, 5u, 8u, 13u, 30u}) {
        void* block = heap.allocate(bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u) << bytes;
        // With one 4-byte header before an 8-byte aligned payload, a block starts 4 bytes past a
        // multiple of 8. Even word counts make the next block start at the same phase; an odd
        // count would misalign its payload.
        EXPECT_EQ(headerOf(block) % 2, 0) << bytes;
        blocks.push_back(block);
    }
    // 1 byte: 1 + 2 words -> 4; 5: 2 + 2 -> 4; 8: 4; 13: 4 + 2 -> 6; 30: 8 + 2 -> 10.
    EXPECT_EQ(headerOf(blocks[0]), 4);
    EXPECT_EQ(headerOf(blocks[3]), 6);
    EXPECT_EQ(headerOf(blocks[4]), 10);
    // Releasing in reverse order frees the topmost block each time, so the top drops step by step
    // without leaving free blocks below it.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        heap.release(*it);
    EXPECT_FALSE(heap.hasBlocksInUse());
}

TEST(ProcessBufferHeapTest, ARequestOfExactlyTheFreeWordsFitsAndOneWordMoreFallsBack) {
    CProcessBufferHeap heap(64);     // 16 words
    void* large = heap.allocate(40); // 10 + 2 words: 4 words remain
    ASSERT_TRUE(heap.contains(large));
    // Three payload words and two marks make 5, rounded up to 6, while 4 words are left. The
    // request goes to the general heap and leaves the area as it was, so the next one can still
    // use those 4 words.
    void* overflow = heap.allocate(9); // 3 + 2 -> 6 words: does not fit
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(heap.contains(overflow));
    void* exact = heap.allocate(8); // 2 + 2 words: exactly the rest
    EXPECT_TRUE(heap.contains(exact));
    EXPECT_EQ(heap.getFreeBytes(), 0u);
    // The same call takes back both kinds of block, so callers need not know where a block came
    // from.
    heap.release(overflow);
    heap.release(exact);
    heap.release(large);
    EXPECT_EQ(heap.getFreeBytes(), 64u);
}

TEST(ProcessBufferHeapTest, FreeingTheTopBlockAlsoLowersTheTopPastAFreeBlockBelow) {
    CProcessBufferHeap heap(256);
    void* a = heap.allocate(8);
    void* b = heap.allocate(8);
    void* c = heap.allocate(8);
    // A block below the top is only marked free by a negative count. The free bytes do not grow,
    // since they measure the space above the top: three blocks of 16 bytes are still covered.
    heap.release(b);
    EXPECT_EQ(headerOf(b), -4);
    EXPECT_EQ(heap.getFreeBytes(), 256u - 48u);
    // The top passes c and then the free b, giving back 32 bytes at once; only the 16 bytes of a
    // remain.
    heap.release(c);
    EXPECT_EQ(heap.getFreeBytes(), 256u - 16u);
    heap.release(a);
    EXPECT_FALSE(heap.hasBlocksInUse());
}

TEST(ProcessBufferHeapTest, FreeingAMiddleBlockBetweenTwoFreeBlocksMergesAllThree) {
    CProcessBufferHeap heap(256);
    void* a = heap.allocate(8);  // 4 words
    void* b = heap.allocate(16); // 6 words
    void* c = heap.allocate(24); // 8 words
    void* d = heap.allocate(8);  // 4 words
    // Stays in use so that d is not the top block; otherwise releasing d would lower the top
    // instead of leaving a free block to merge with.
    void* e = heap.allocate(8);
    heap.release(b);
    heap.release(d);
    // Both neighbours are free by now, so 6 + 8 + 4 words become one block of 18 that starts at
    // the header of b.
    heap.release(c);
    const int32_t* merged = static_cast<int32_t*>(b) - 1;
    EXPECT_EQ(merged[0], -18);
    // The last word repeats the count, which lets a block above find the start of a free neighbour
    // below it.
    EXPECT_EQ(merged[17], -18);
    heap.release(e);
    EXPECT_EQ(heap.getFreeBytes(), 256u - 16u);
    heap.release(a);
    EXPECT_FALSE(heap.hasBlocksInUse());
}

TEST(ProcessBufferHeapTest, WithoutAnAreaTheFlagDecidesBetweenTheGeneralHeapAndNull) {
    CProcessBufferHeap heap(0);
    heap.setFallback(false);
    EXPECT_EQ(heap.allocate(1), nullptr);
    // Without an area and without the fallback, a request for zero bytes fails like any other, so
    // null is a possible result even here.
    EXPECT_EQ(heap.allocate(0), nullptr);
    heap.setFallback(true);
    void* block = heap.allocate(100);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(heap.contains(block));
    heap.release(block); // back to the general heap (the address sanitizer checks the pairing)
    EXPECT_EQ(heap.getAreaBytes(), 0u);
}

TEST(ProcessBufferHeapTest, AGeneralHeapPointerIsFreedThereNotEnteredIntoTheArea) {
    CProcessBufferHeap heap(64);
    void* inArea = heap.allocate(8);
    char* foreign = new char[16];
    heap.release(foreign);
    // Unchanged at 48: a pointer outside the area must not be treated as a block, since the word
    // before it is not one of this heap's headers.
    EXPECT_EQ(heap.getFreeBytes(), 64u - 16u);
    heap.release(inArea);
}

TEST(ProcessBufferHeapTest, DestroyingAHeapWithBlocksInUseReportsThem) {
    testsupport::CapturingLogger logger;
    void* leaked = nullptr;
    void* empty = nullptr;
    {
        CProcessBufferHeap heap(64);
        leaked = heap.allocate(10);
        empty = heap.allocate(0);
        // This block is free again when the heap ends, so it must not appear among the reported
        // ones.
        heap.release(heap.allocate(4));
    }
    char leakedLine[64];
    // The report shows the room in the block and not the request: 10 bytes take 3 + 2 words,
    // rounded up to 6, which leaves 4 payload words or 16 bytes. The pointer is only printed, as
    // its memory is gone by now.
    std::snprintf(leakedLine, sizeof(leakedLine), "0x%08lx: %8d", reinterpret_cast<unsigned long>(leaked),
                  16);
    char emptyLine[64];
    std::snprintf(emptyLine, sizeof(emptyLine), "0x%08lx: %8d", reinterpret_cast<unsigned long>(empty), 0);
    ASSERT_EQ(logger.entries.size(), 3u);
    EXPECT_EQ(logger.entries[0].text, "Destroying process buffer heap with allocated blocks:");
    EXPECT_EQ(logger.entries[1].text, leakedLine);
    EXPECT_EQ(logger.entries[2].text, emptyLine);
    for (const auto& entry : logger.entries)
        EXPECT_EQ(entry.level, 3);
}

class EngineThreadHeapTest : public ::testing::Test {
protected:
    lumoratest::FrameworkThreadScope framework_;
};

TEST_F(EngineThreadHeapTest, TheEngineThreadGetsA64KilobyteAreaThatServesTheAllocator) {
    ASSERT_TRUE(lumora::initEngine());
    CProcessBufferHeap* heap = lumora::core::getThreadProcessBufferHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->getAreaBytes(), 65536u);
    {
        // The inner scope ends the vector, and with it the block, before the check that nothing is
        // in use.
        std::vector<int, lumora::core::SProcessBufferAllocator<int>> numbers(100, 7);
        EXPECT_TRUE(heap->contains(numbers.data()));
    }
    EXPECT_FALSE(heap->hasBlocksInUse());
    EXPECT_TRUE(lumora::shutdownEngine());
    // The heap object can still be asked after the shutdown; what the engine gave back is its
    // area.
    EXPECT_EQ(heap->getAreaBytes(), 0u);
}

TEST_F(EngineThreadHeapTest, ABlockLeakedAtEngineShutdownIsReportedAndFreedAnyway) {
    testsupport::CapturingLogger logger;
    ASSERT_TRUE(lumora::initEngine());
    void* leaked = lumora::core::allocProcessBuffer(24);
    ASSERT_TRUE(lumora::core::getThreadProcessBufferHeap()->contains(leaked));
    ASSERT_TRUE(lumora::shutdownEngine());
    char line[64];
    // Here the size equals the request, because 24 bytes fill 6 words and 6 + 2 is already even.
    std::snprintf(line, sizeof(line), "0x%08lx: %8d", reinterpret_cast<unsigned long>(leaked), 24);
    ASSERT_EQ(logger.entries.size(), 3u);
    EXPECT_EQ(logger.entries[0].text,
              "Freeing process buffer heap would fail due to the following allocated blocks:");
    EXPECT_EQ(logger.entries[1].text, line);
    EXPECT_EQ(logger.entries[2].text, "Freeing anyways (at Lumora exit)");
    for (const auto& entry : logger.entries)
        EXPECT_EQ(entry.level, 3);
}

TEST_F(EngineThreadHeapTest, NestedStartsReachTheModulesOnce) {
    ASSERT_TRUE(lumora::initEngine());
    CProcessBufferHeap* heap = lumora::core::getThreadProcessBufferHeap();
    void* block = lumora::core::allocProcessBuffer(8);
    // A nested start answers false and so does the stop that matches it; only the outermost pair
    // answers true. The heap must stay the same object in between, or the block taken before would
    // be lost.
    EXPECT_FALSE(lumora::initEngine());
    EXPECT_EQ(lumora::core::getThreadProcessBufferHeap(), heap);
    EXPECT_FALSE(lumora::shutdownEngine());
    EXPECT_TRUE(heap->contains(block)); // the area is still there
    lumora::core::releaseProcessBuffer(block);
    EXPECT_TRUE(lumora::shutdownEngine());
}

class FunctionThread : public twf::Thread {
public:
    // Runs a given function on a framework thread. The function is held by this object and may
    // refer to the caller's locals, so the thread has to be joined before either of them ends.
    explicit FunctionThread(std::function<void()> body) : twf::Thread(65536), body_(std::move(body)) {}
    void run() override { body_(); }

private:
    std::function<void()> body_;
};

TEST_F(EngineThreadHeapTest, AFrameworkThreadStartedLaterHasAHeapWithoutAreaWhileItRuns) {
    ASSERT_TRUE(lumora::initEngine());
    std::atomic<bool> hadHeap{false};
    std::atomic<bool> servedByGeneralHeap{false};
    std::atomic<bool> refusedWithoutFallback{false};
    // The thread only records its findings in flags; the test thread checks them after the join.
    // The area belongs to the thread that started the engine, so this one is served by the general
    // heap.
    FunctionThread thread([&] {
        CProcessBufferHeap* heap = lumora::core::getThreadProcessBufferHeap();
        hadHeap = heap && heap->getAreaBytes() == 0;
        void* block = lumora::core::allocProcessBuffer(32);
        servedByGeneralHeap = block && !heap->contains(block);
        lumora::core::releaseProcessBuffer(block);
        // The fallback setting is put back after the refused request, so that the rest of the
        // thread runs with the setting it found.
        const bool saved = lumora::core::getProcessBufferHeapFallback();
        lumora::core::setProcessBufferHeapFallback(false);
        refusedWithoutFallback = lumora::core::allocProcessBuffer(1) == nullptr;
        lumora::core::setProcessBufferHeapFallback(saved);
    });
    ASSERT_TRUE(thread.start(twf::THREAD_PRIORITY_NORMAL));
    thread.join();
    EXPECT_TRUE(hadHeap);
    EXPECT_TRUE(servedByGeneralHeap);
    EXPECT_TRUE(refusedWithoutFallback);
    EXPECT_TRUE(lumora::shutdownEngine());
}

TEST(ProcessBufferHooksTest, TheStartHookKeepsAnExistingHeapAndTheExitHookToleratesNone) {
    lumoratest::FrameworkThreadScope framework;
    lumora::core::createThreadProcessBufferHeap(nullptr);
    CProcessBufferHeap* first = lumora::core::getThreadProcessBufferHeap();
    ASSERT_NE(first, nullptr);
    // A second start on the same thread must not replace the heap, since blocks already handed out
    // belong to the first one.
    lumora::core::createThreadProcessBufferHeap(nullptr);
    EXPECT_EQ(lumora::core::getThreadProcessBufferHeap(), first);
    lumora::core::destroyThreadProcessBufferHeap(nullptr);
    EXPECT_EQ(lumora::core::getThreadProcessBufferHeap(), nullptr);
    lumora::core::destroyThreadProcessBufferHeap(nullptr);
    EXPECT_EQ(lumora::core::getThreadProcessBufferHeap(), nullptr);
}

} // namespace
