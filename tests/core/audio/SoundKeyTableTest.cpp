// The program-wide table of sound-key names: empty until a monster template fills it.
#include "core/audio/SoundKeyTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundKeyTableTest, OneTableEmptyOfTheMonsterNamesUntilFilledAndANameKeepsItsFirstKey) {
    SoundKeyTable& table = SoundKeyTable::GetInstance();
    EXPECT_EQ(&table, &SoundKeyTable::GetInstance());
    // Nothing in this program plays a monster's animation events, so nothing filled the table.
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(SoundKeyTable::kNoKey, table.Find("Sound:Hurt"));

    table.Add("Sound:Test", 30);
    table.Add("Sound:Test", 31);
    table.Add("Sound:Other", 32);
    EXPECT_EQ(30, table.Find("Sound:Test"));
    EXPECT_EQ(32, table.Find("Sound:Other"));
    EXPECT_EQ(SoundKeyTable::kNoKey, table.Find("Sound:test"));
    EXPECT_EQ(2u, table.GetCount());
}

} // namespace
