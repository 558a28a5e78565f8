#include "plume/base/Array.h"
#include "plume/base/Hash.h"

#include "support/ElapsedMs.h"
#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(PlumeArrayTest, GrowsToOneAndAHalfTimesAndShrinkingKeepsTheMemory) {
    plume::array<int> values;
    values.push_back(1);
    EXPECT_EQ(values.capacity(), 1);
    values.push_back(2);
    EXPECT_EQ(values.capacity(), 3);
    values.resize(10);
    EXPECT_EQ(values.capacity(), 15);
    EXPECT_EQ(values[9], 0);
    values.resize(0);
    EXPECT_EQ(values.capacity(), 15);
}

// Over a four-value buffer, set on an empty array or given to the constructor: four values stay in the
// buffer without a heap block, the fifth moves them all to the heap, and the block goes with the array;
// the same whether the values are pushed or built in their places.
TEST(PlumeArrayTest, AFixedBufferIsUsedInPlaceAndLeftForTheHeapRatherThanOverrun) {
    for (const bool byConstructor : {false, true})
        for (const bool inPlace : {false, true}) {
            const auto add = [inPlace](plume::array<int>& values, int value) {
                if (inPlace)
                    values.emplace_back() = value;
                else
                    values.push_back(value);
            };
            testsupport::PlumeCountingHooks hooks;
            {
                alignas(int) unsigned char store[4 * sizeof(int)];
                plume::array<int> made(store, 4);
                plume::array<int> set;
                set.setFixedBuffer(store, 4);
                plume::array<int>& values = byConstructor ? made : set;
                EXPECT_TRUE(values.isFixed());
                values.pop_back(); // nothing to drop
                EXPECT_EQ(values.size(), 0);
                for (int i = 0; i < 4; ++i)
                    add(values, i);
                EXPECT_EQ(hooks.allocated(), 0u) << byConstructor << inPlace;
                EXPECT_EQ(values.begin(), reinterpret_cast<int*>(store));
                add(values, 4);
                EXPECT_FALSE(values.isFixed());
                EXPECT_NE(values.begin(), reinterpret_cast<int*>(store));
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(values[i], i);
            }
            EXPECT_EQ(hooks.live(), 0u) << byConstructor << inPlace;
        }
}

TEST(PlumeArrayTest, AnElementMovedOntoItsOwnArrayAsItGrowsKeepsItsValue) {
    const std::string text(40, 'a'); // past the small-string buffer: a move takes the heap block
    plume::array<std::string> values;
    values.push_back(text);
    ASSERT_EQ(values.size(), values.capacity());
    values.push_back(std::move(values[0]));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[1], text);
}

TEST(PlumeHashTest, RawCapacityIsAPowerOfTwoOfAtLeastFour) {
    const std::pair<int, int> cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}};
    for (const auto& c : cases) {
        plume::hash<int, int> table;
        table.set_raw_capacity(c.first);
        EXPECT_EQ(table.capacity(), c.second) << c.first;
    }
    plume::hash<int, int> table;
    table.add(1, 1);
    table.set_raw_capacity(0);
    EXPECT_EQ(table.capacity(), 0);
    EXPECT_FALSE(table.get(1, nullptr));
}

TEST(PlumeHashTest, ACapacityEightTableGrowsAtItsSeventhEntryNotItsSixth) {
    plume::hash<int, int> table;
    for (int i = 0; i < 6; ++i)
        table.add(i * 100, i);
    EXPECT_EQ(table.capacity(), 8);
    table.add(600, 6);
    EXPECT_EQ(table.capacity(), 16);
    for (int i = 0; i < 7; ++i) {
        int value = -1;
        EXPECT_TRUE(table.get(i * 100, &value));
        EXPECT_EQ(value, i);
    }
}

// Random adds, sets and erases against std::map: every key stays findable through the coalesced
// chains, whatever moved where.
TEST(PlumeHashTest, AgreesWithAReferenceMapThroughAddsSetsAndErases) {
    testsupport::PlumeCountingHooks hooks;
    {
        std::mt19937 random(7);
        plume::hash<int, int> table;
        std::map<int, int> reference;
        for (int step = 0; step < 5000; ++step) {
            const int key = int(random() % 300);
            if (random() % 3 == 0) {
                const int index = table.find_index(key);
                ASSERT_EQ(index >= 0, reference.count(key) == 1) << key;
                if (index >= 0) table.erase(index);
                reference.erase(key);
            } else {
                table.set(key, step);
                reference[key] = step;
            }
            ASSERT_EQ(table.size(), int(reference.size()));
        }
        for (const auto& entry : reference) {
            int value = -1;
            ASSERT_TRUE(table.get(entry.first, &value));
            EXPECT_EQ(value, entry.second);
        }
        int visited = 0;
        for (auto& entry : table) {
            EXPECT_EQ(reference.at(entry.key), entry.value);
            ++visited;
        }
        EXPECT_EQ(visited, int(reference.size()));
    }
    EXPECT_EQ(hooks.live(), 0u);
}

// The insertion rule written out slot by slot: an entry at its natural slot heads its chain; a collision
// probes i + 1, i + 2, ... for a free slot, where the occupant moves when it heads its own chain.
struct ProbeModel {
    struct Slot {
        bool taken = false;
        int key = 0, next = -1;
        int32_t hashValue = 0;
    };
    explicit ProbeModel(int capacity) : slots(size_t(capacity)) {}
    void insert(int key) {
        const int32_t h = plume::fixed_size_hash<int>()(key);
        const int mask = int(slots.size()) - 1, index = h & mask;
        if (!slots[size_t(index)].taken) {
            slots[size_t(index)] = {true, key, -1, h};
            return;
        }
        int free = index;
        do
            free = (free + 1) & mask;
        while (slots[size_t(free)].taken);
        Slot& occupant = slots[size_t(index)];
        const int natural = occupant.hashValue & mask;
        int next = -1;
        if (natural == index) {
            next = free;
        } else {
            int p = natural;
            while (slots[size_t(p)].next != index)
                p = slots[size_t(p)].next;
            slots[size_t(p)].next = free;
        }
        slots[size_t(free)] = occupant;
        occupant = {true, key, next, h};
    }
    std::vector<Slot> slots;
};

// Seven runs of consecutive keys, which crowd a few natural slots.
std::vector<int> crowdedKeys(int capacity, int count) {
    std::vector<int> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back((i % 7) * capacity + i / 7);
    return keys;
}

// Keys whose natural slots are the table's last 128 (its last two words), so that their probes run past
// its end.
std::vector<int> keysAtTheTop(int capacity, int count) {
    std::vector<int> keys;
    for (int key = 0; int(keys.size()) < count; ++key)
        if ((plume::fixed_size_hash<int>()(key) & (capacity - 1)) >= capacity - 128) keys.push_back(key);
    return keys;
}

// Keys land where the slot-by-slot probe puts them: in a table of a few words of slots, in one of four
// words of full-word bits, and past the end of one.
TEST(PlumeHashTest, EntriesTakeTheSlotsTheSlotBySlotProbeFinds) {
    const std::pair<int, std::vector<int>> cases[] = {{1024, crowdedKeys(1024, 600)},
                                                      {16384, crowdedKeys(16384, 10000)},
                                                      {16384, keysAtTheTop(16384, 3000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        plume::hash<int, int> table;
        table.set_raw_capacity(c.first);
        ProbeModel model(c.first);
        for (size_t i = 0; i < c.second.size(); ++i) {
            table.add(c.second[i], int(i));
            model.insert(c.second[i]);
        }
        ASSERT_EQ(table.capacity(), c.first);
        for (int slot = 0; slot < c.first; ++slot) {
            const auto& entry = table.entryAt(slot);
            ASSERT_EQ(!entry.isEmpty(), model.slots[size_t(slot)].taken) << slot;
            if (entry.isEmpty()) continue;
            ASSERT_EQ(entry.key, model.slots[size_t(slot)].key) << slot;
            ASSERT_EQ(entry.next, model.slots[size_t(slot)].next) << slot;
        }
    }
}

// Consecutive small integers crowd the natural slots: each insertion still takes constant time.
TEST(PlumeHashTest, AHundredThousandConsecutiveKeysGoInAtOnce) {
    const int64_t start = twf::getMicroseconds();
    plume::hash<int, int> table;
    for (int key = 0; key < 100000; ++key)
        table.add(key, key);
    int value = -1;
    EXPECT_TRUE(table.get(99999, &value));
    EXPECT_EQ(value, 99999);
    EXPECT_LT(testsupport::elapsedMs(start), 2000);
}

} // namespace
