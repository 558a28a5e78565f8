/*
 * Checks that a DisplayEntries list still counts, indexes, walks both ways, inserts and removes
 * correctly once children have been taken from its front. The fixture builds characters with known
 * ids, and the tests compare the ids joined into a string with the expected order.
 */
#include "plume/display/DisplayEntries.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::DisplayEntries;
using plume::smart_ptr;

class DisplayEntriesTest : public ::testing::Test {
protected:
    // The made vector keeps its own reference, so the returned pointer stays valid for the whole
    // test even after a list drops the character.
    plume::Character* make(int id) {
        made.emplace_back(new plume::Character(player.get(), nullptr, id, plume::CLASS_GENERIC_CHARACTER));
        return made.back().get();
    }
    static std::string ids(const DisplayEntries& entries) {
        // A space follows each id, the last one too, so ids 3, 4 and 5 give "3 4 5 " and expected
        // strings must end in a space.
        std::string out;
        for (const auto& entry : entries)
            out += std::to_string(entry->getId()) + " ";
        return out;
    }
    static std::string reversedIds(const DisplayEntries& entries) {
        std::string out;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            out += std::to_string((*it)->getId()) + " ";
        return out;
    }
    DisplayEntries filled(int count) {
        DisplayEntries entries;
        for (int i = 1; i <= count; ++i)
            entries.push_back(make(i));
        return entries;
    }

    // Declared before made, so the player is released after the characters that were built with
    // its raw pointer.
    smart_ptr<plume::Player> player{new plume::Player};
    std::vector<smart_ptr<plume::Character>> made;
};

TEST_F(DisplayEntriesTest, TakingTheFirstChildLeavesTheOthersInOrderAndIndexedFromZero) {
    DisplayEntries entries = filled(5);
    // Read while the list still holds child 1. The check is relative because made holds a
    // reference as well.
    const int held = made[0]->getRefCount();
    entries.erase(entries.begin());
    entries.erase(entries.begin());
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(ids(entries), "3 4 5 ");
    EXPECT_EQ(reversedIds(entries), "5 4 3 ");
    EXPECT_EQ(entries[0]->getId(), 3);
    EXPECT_EQ(entries.back()->getId(), 5);
    EXPECT_EQ(made[0]->getRefCount(), held - 1) << "a vacated slot holds no reference";
}

TEST_F(DisplayEntriesTest, InsertionsAndRemovalsAnywhereAfterTheFrontWasTaken) {
    struct Case {
        const char* what;
        void (*change)(DisplayEntries&, plume::Character*);
        const char* expected;
    };
    const Case cases[] = {
        {"at the front", [](DisplayEntries& e, plume::Character* c) { e.insert(e.begin(), c); },
         "9 3 4 5 6 "},
        {"in the middle", [](DisplayEntries& e, plume::Character* c) { e.insert(e.begin() + 1, c); },
         "3 9 4 5 6 "},
        {"at the end", [](DisplayEntries& e, plume::Character* c) { e.insert(e.end(), c); }, "3 4 5 6 9 "},
        {"pushed", [](DisplayEntries& e, plume::Character* c) { e.push_back(c); }, "3 4 5 6 9 "},
        {"a middle one removed", [](DisplayEntries& e, plume::Character*) { e.erase(e.begin() + 2); },
         "3 4 6 "},
        {"the last popped", [](DisplayEntries& e, plume::Character*) { e.pop_back(); }, "3 4 5 "},
    };
    for (const Case& c : cases) {
        DisplayEntries entries = filled(6);
        entries.erase(entries.begin());
        entries.erase(entries.begin());
        // The list is 3 4 5 6 at this point. The removal cases receive child 9 too and ignore it.
        c.change(entries, make(9));
        EXPECT_EQ(ids(entries), c.expected) << c.what;
        EXPECT_EQ(reversedIds(entries).size(), std::string(c.expected).size()) << c.what;
    }
}

TEST_F(DisplayEntriesTest, EmptyingFromTheFrontEndsEmptyAndTakesNewChildren) {
    DisplayEntries entries = filled(7);
    for (int left = 7; left > 0; --left) {
        EXPECT_EQ(entries.size(), size_t(left));
        // With 3 of the 7 left, ids 1 to 4 are gone and the first is 8 - 3 = 5.
        EXPECT_EQ(entries[0]->getId(), 8 - left);
        entries.erase(entries.begin());
    }
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(entries.begin(), entries.end());
    entries.insert(entries.begin(), make(20));
    entries.push_back(make(21));
    EXPECT_EQ(ids(entries), "20 21 ");
}

} // namespace
