#include "lumora/core/Sorting.h"
#include "lumora/archive/ArchiveEntryName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

struct Tagged {
    int key;
    char tag;
    bool operator<(const Tagged& o) const { return key < o.key; }
};

TEST(SortingTest, HeapsortOrdersAscending) {
    std::mt19937 random(42);
    for (int count : {0, 1, 2, 3, 7, 64, 1001}) {
        std::vector<int> values(count);
        for (int& v : values)
            v = static_cast<int>(random() % 50);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        lumora::core::heapsort(values.data(), count);
        EXPECT_EQ(values, expected) << count;
    }
}

TEST(SortingTest, HeapsortGivesEqualElementsTheOrderOfItsProcedure) {
    // Worked by hand: two equal keys end up swapped; of three, the middle one ends first.
    Tagged two[] = {{1, 'a'}, {1, 'b'}};
    lumora::core::heapsort(two, 2);
    EXPECT_EQ(two[0].tag, 'b');
    EXPECT_EQ(two[1].tag, 'a');

    Tagged three[] = {{5, 'a'}, {5, 'b'}, {5, 'c'}};
    lumora::core::heapsort(three, 3);
    EXPECT_EQ(std::string({three[0].tag, three[1].tag, three[2].tag}), "bca");
}

TEST(SortingTest, HeapsinkSwapsWithTheLargerChild) {
    int heap[] = {1, 5, 9}; // element 1 with children 2 (5) and 3 (9)
    lumora::core::heapsink(heap, 1, 4);
    EXPECT_EQ(heap[0], 9);
    EXPECT_EQ(heap[2], 1);
}

TEST(SortingTest, BinarySearchAnswersTheFirstEqualElementOrMinusOne) {
    const std::vector<int> values = {1, 3, 3, 3, 8};
    EXPECT_EQ(lumora::core::binary_search(values, 3), 1);
    EXPECT_EQ(lumora::core::binary_search(values, 1), 0);
    EXPECT_EQ(lumora::core::binary_search(values, 8), 4);
    EXPECT_EQ(lumora::core::binary_search(values, 2), -1);
    EXPECT_EQ(lumora::core::binary_search(values, 9), -1);
    EXPECT_EQ(lumora::core::binary_search(values, 0), -1);
    EXPECT_EQ(lumora::core::binary_search(std::vector<int>(), 0), -1);
}

struct SNamedEntry : lumora::io::SArchiveEntryName {
    bool operator<(const SNamedEntry& other) const { return simpleName < other.simpleName; }
};

// Look-up keys of several kinds: many equal ones (the same file name in several folders), distinct
// ones that share their first bytes or are prefixes of each other, bytes above 0x7F, names in order. The key
// sort leaves every entry, equal ones included, where the heap sort of the whole entries does.
TEST(SortingTest, ArchiveEntriesSortIntoTheHeapsortOrder) {
    const std::function<std::string(std::mt19937&, int)> kinds[] = {
        [](std::mt19937& random, int) { return "name" + std::to_string(random() % 12); },
        [](std::mt19937&, int i) { return "textures/stone_" + std::to_string(i * 7919 % 1000) + ".pvr"; },
        [](std::mt19937&, int i) {
            return std::string(static_cast<size_t>(i % 9 + 1), 'a') + char('a' + i / 9);
        },
        [](std::mt19937& random, int) {
            std::string name(random() % 10, '\0');
            for (char& c : name)
                c = static_cast<char>(1 + random() % 255);
            return name;
        },
        // In rising order already, and rising with each name twice.
        [](std::mt19937&, int i) { return std::to_string(100000 + i); },
        [](std::mt19937&, int i) { return std::to_string(100000 + i / 2); },
    };
    std::mt19937 random(5);
    for (const auto& nameOf : kinds) {
        for (int count : {0, 1, 2, 3, 17, 500}) {
            std::vector<SNamedEntry> entries(count);
            for (int i = 0; i < count; ++i) {
                entries[i].simpleName = nameOf(random, i);
                entries[i].storedName = "folder" + std::to_string(i) + "/" + entries[i].simpleName;
            }
            std::vector<SNamedEntry> expected = entries;
            lumora::core::heapsort(expected.data(), count);
            lumora::io::sortByLookupKey(entries);
            ASSERT_EQ(entries.size(), expected.size());
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(entries[i].storedName, expected[i].storedName) << count << " entries, at " << i;
        }
    }
}

} // namespace
