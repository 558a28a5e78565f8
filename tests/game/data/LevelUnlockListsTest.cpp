/*
 * Checks which entry a level unlocks. Entries are filed under a kind in the order they are added,
 * and a lookup gives the name of the last one in that order whose level is reached and whose pack,
 * if it names one, is reported ready by the callback.
 */
#include "game/data/LevelUnlockLists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

LevelUnlockLists listOf(std::initializer_list<LevelUnlockEntry> entries, int32_t kind = 1) {
    LevelUnlockLists lists;
    for (const LevelUnlockEntry& entry : entries)
        lists.Add(kind, entry);
    return lists;
}

// Only the named packs are ready.
LevelUnlockLists::PackReady readyPacks(std::set<std::string> packs) {
    // The set is captured by value because the parameter is gone by the time the callback runs.
    return [packs](const std::string& pack) { return packs.count(pack) != 0; };
}

TEST(LevelUnlockListsTest, TheLastReachedEntryInListOrderAnswers) {
    const LevelUnlockLists lists = listOf({{"A", "", 1}, {"B", "", 5}, {"C", "", 10}});
    // Level 7 passes 1 and 5 but not 10, hence B. Level 0 reaches none of them and still gets the
    // first entry, A.
    for (const auto& [level, expected] :
         {std::pair<uint32_t, const char*>{7, "B"}, {10, "C"}, {1, "A"}, {0, "A"}})
        EXPECT_EQ(expected, lists.GetUnlocked(1, level, readyPacks({}))) << level;
    EXPECT_EQ("B", listOf({{"A", "", 5}, {"B", "", 2}}).GetUnlocked(1, 6, readyPacks({})))
        << "list order decides, not the levels";
}

TEST(LevelUnlockListsTest, AnEntryWhosePackIsNotReadyIsNeverReached) {
    const LevelUnlockLists lists = listOf({{"A", "", 1}, {"B", "pack_b", 2}, {"C", "pack_c", 3}}, 2);
    EXPECT_EQ("A", lists.GetUnlocked(2, 99, readyPacks({})));
    EXPECT_EQ("B", lists.GetUnlocked(2, 99, readyPacks({"pack_b"})));
    // An entry that is not ready is skipped and does not end the search: B drops out, yet C behind
    // it answers.
    EXPECT_EQ("C", lists.GetUnlocked(2, 99, readyPacks({"pack_c"})));
    EXPECT_EQ("A", lists.GetUnlocked(2, 99, nullptr)) << "no readiness answer: packs not ready";
    EXPECT_EQ("", lists.GetUnlocked(1, 99, readyPacks({}))) << "the other kind's list is empty";
}

TEST(LevelUnlockListsTest, OtherKindsAreIgnoredAndClearEmptiesBoth) {
    LevelUnlockLists lists;
    lists.Add(0, {"zero", "", 0});
    lists.Add(3, {"three", "", 0});
    lists.Add(1, {"one", "", 0});
    lists.Add(2, {"two", "", 0});
    // Only kinds 1 and 2 have a list, so what was added under 0 and 3 cannot be found again.
    EXPECT_EQ("", lists.GetUnlocked(3, 1, nullptr));
    EXPECT_EQ("", lists.GetUnlocked(0, 1, nullptr));
    EXPECT_EQ("one", lists.GetUnlocked(1, 1, nullptr));
    EXPECT_EQ("two", lists.GetUnlocked(2, 1, nullptr));
    lists.Clear();
    EXPECT_EQ("", lists.GetUnlocked(1, 1, nullptr));
    EXPECT_EQ("", lists.GetUnlocked(2, 1, nullptr));
}

} // namespace
