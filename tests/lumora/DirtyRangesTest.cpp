/*
 * Checks the lists that record which ranges of a buffer were written, and the sorted, merged runs
 * taken from them. record() adds writes and returns the raw nodes, newest first, while take()
 * empties the list and copies the runs. Adding compares a write with the newest node alone, so
 * nodes may overlap or lie out of order until they are taken. Both steps use a gap, the number of
 * unwritten bytes that may separate two ranges that still merge.
 */
#include "lumora/video/BufferDirtyRanges.h"

#include "EngineEnvironment.h"

#include "lumora/core/ProcessBufferHeap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace lumora::video::detail;
using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

Ranges nodesOf(const SDirtyRange* list) {
    Ranges ranges;
    for (; list; list = list->next)
        ranges.emplace_back(list->offset, list->size);
    return ranges;
}

Ranges take(SDirtyRange*& list, uint32_t gap) {
    // The runs arrive in a process buffer that the caller has to release. With an empty list the
    // pointer stays null, hence the test before the release.
    SDirtyRun* runs = nullptr;
    const uint32_t count = takeDirtyRanges(list, &runs, gap);
    Ranges result;
    for (uint32_t i = 0; i < count; ++i)
        result.emplace_back(runs[i].offset, runs[i].size);
    if (runs) lumora::core::releaseProcessBuffer(runs);
    return result;
}

Ranges record(const Ranges& writes, uint32_t gap, SDirtyRange*& list) {
    for (const auto& write : writes)
        EXPECT_TRUE(addDirtyRange(list, write.first, write.second, gap));
    return nodesOf(list);
}

TEST(DirtyRangesTest, OnlyTheNewestNodeWidensAndTakingSortsAndMerges) {
    SDirtyRange* list = nullptr;
    // The write {0, 100} is compared with {200, 10} only, so it gets its own node although it
    // covers {10, 20}. Taking then drops the covered range.
    EXPECT_EQ(record({{10, 20}, {200, 10}, {0, 100}}, 0, list), (Ranges{{0, 100}, {200, 10}, {10, 20}}));
    EXPECT_EQ(take(list, 0), (Ranges{{0, 100}, {200, 10}}));
    EXPECT_EQ(list, nullptr);
}

TEST(DirtyRangesTest, TheGapDecidesWhetherRangesMergeWhenAddedAndWhenTaken) {
    struct Case {
        uint32_t addGap;
        uint32_t takeGap;
        Ranges nodes;
        Ranges runs;
    };
    // Bytes 10 to 13 lie between the two writes: a gap of 4 joins them into {0, 24}, a gap of 3
    // does not. In the last two rows adding leaves two nodes, so the gap used for taking decides.
    const Case cases[] = {
        {4, 4, {{0, 24}}, {{0, 24}}},
        {3, 3, {{14, 10}, {0, 10}}, {{0, 10}, {14, 10}}},
        {0, 4, {{14, 10}, {0, 10}}, {{0, 24}}},
        {0, 3, {{14, 10}, {0, 10}}, {{0, 10}, {14, 10}}},
    };
    for (const Case& c : cases) {
        SDirtyRange* list = nullptr;
        EXPECT_EQ(record({{0, 10}, {14, 10}}, c.addGap, list), c.nodes) << c.addGap;
        EXPECT_EQ(take(list, c.takeGap), c.runs) << c.takeGap;
    }
}

TEST(DirtyRangesTest, RangesAreWidenedOnBothSidesAndTouchingRunsMerge) {
    SDirtyRange* list = nullptr;
    // A write just before the newest node widens it to the front; one that only touches it joins it.
    EXPECT_EQ(record({{50, 10}, {45, 5}, {100, 1}, {101, 4}, {300, 8}, {60, 40}}, 0, list),
              (Ranges{{60, 40}, {300, 8}, {100, 5}, {45, 15}}));
    // Taken: (45, 15) touches (60, 40), which swallows (100, 5) up to its end at 105.
    EXPECT_EQ(take(list, 0), (Ranges{{45, 60}, {300, 8}}));
}

TEST(DirtyRangesTest, TakingAnEmptyListGivesNothingAndReleasesAnOldArray) {
    SDirtyRange* list = nullptr;
    // Not released at the end of the test, because the call gives the old array back and sets the
    // pointer to null.
    SDirtyRun* runs = static_cast<SDirtyRun*>(lumora::core::allocProcessBuffer(sizeof(SDirtyRun)));
    EXPECT_EQ(takeDirtyRanges(list, &runs, 0), 0u);
    EXPECT_EQ(runs, nullptr);
}

TEST(DirtyRangesTest, ClearingReturnsEveryNode) {
    SDirtyRange* list = nullptr;
    // Each write starts 90 bytes after the end of the one before, so with a gap of 0 none join.
    for (uint32_t i = 0; i < 100; ++i)
        addDirtyRange(list, i * 100, 10, 0);
    EXPECT_EQ(nodesOf(list).size(), 100u);
    clearDirtyRanges(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(take(list, 0).empty());
}

class DirtyRangesScratchTest : public lumoratest::EngineTest {};

TEST_F(DirtyRangesScratchTest, AFullScratchHeapWithoutFallbackLosesNoRange) {
    lumora::core::CProcessBufferHeap* heap = lumora::core::getThreadProcessBufferHeap();
    ASSERT_NE(heap, nullptr);
    // Leaves too little scratch room for eight runs, so the take cannot be served from this heap.
    void* filler = lumora::core::allocProcessBuffer(heap->getFreeBytes() - 16);
    ASSERT_TRUE(heap->contains(filler));
    lumora::core::setProcessBufferHeapFallback(false);
    SDirtyRange* list = nullptr;
    for (uint32_t i = 0; i < 8; ++i)
        addDirtyRange(list, i * 64, 8, 0);
    const Ranges runs = take(list, 0);
    ASSERT_EQ(runs.size(), 8u);
    // The eighth write starts at 7 * 64 = 448.
    EXPECT_EQ(runs.back(), std::make_pair(448u, 8u));
    EXPECT_FALSE(lumora::core::getProcessBufferHeapFallback()); // the caller's choice is restored
    lumora::core::setProcessBufferHeapFallback(true);
    lumora::core::releaseProcessBuffer(filler);
}

} // namespace
