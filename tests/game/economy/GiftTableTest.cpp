/*
 * Checks how GiftTable chooses a gift, by weight for index -1 and by position for an index in the
 * table, and how many it gives. The fixture's random source returns drawn_, so a test sets that
 * number before it calls Pick. The two entries are added in a fixed order that the expected
 * results rely on.
 */
#include "support/game/EconomyFixture.h"

#include "game/economy/GiftTable.h"

#include <gtest/gtest.h>

namespace {

class GiftTableTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        table_.SetRandom([this] { return drawn_; });
        table_.Add({"flower", 30.0f, 4});
        table_.Add({"cake", 50.0f, 9});
    }

    GiftTable table_;
    int drawn_ = 0;
};

// The point is rand() % 10000 / 100: 30 is reached by the first running sum, 30.01 by the second,
// 90 by none.
TEST_F(GiftTableTest, AWeightedDrawTakesTheFirstGiftWhoseRunningSumReachesThePoint) {
    // 13000 wraps to 3000, so its point is 30 again and flower's sum reaches it; 9000 passes the
    // total of 80 and falls back to the first entry.
    const std::pair<int, const char*> cases[] = {{3000, "flower"}, {3001, "cake"},    {8000, "cake"},
                                                 {9000, "flower"}, {13000, "flower"}, {0, "flower"}};
    for (const auto& [drawn, name] : cases) {
        drawn_ = drawn;
        const GiftTable::Gift gift = table_.Pick(-1);
        EXPECT_EQ(name, gift.name) << drawn;
        EXPECT_EQ(1, gift.count) << drawn;
    }
}

TEST_F(GiftTableTest, AnIndexTakesItsEntryOrTheFirstPastTheEnd) {
    EXPECT_EQ("cake", table_.Pick(1).name);
    EXPECT_EQ("flower", table_.Pick(0).name);
    EXPECT_EQ("flower", table_.Pick(2).name);
    EXPECT_EQ("flower", table_.Pick(-7).name);
    EXPECT_EQ(9, table_.GetAmountOf("cake"));
    EXPECT_EQ(0, table_.GetAmountOf("rock"));
}

TEST_F(GiftTableTest, TheGoldGiftCountsTheBasePlusThePlayersLevel) {
    setString(ConstantId::CurrencyGift2, "cake");
    setInt(ConstantId::GiftCountBase, 3);
    PlayerProfile& player = makeProfile();
    player.AddLevelRecord({1, 0, 0, 1.0f, 0.0f, 0.0f});
    player.AddLevelRecord({1, 0, 0, 1.0f, 0.0f, 0.0f});
    player.AddLevelRecord({1000, 0, 0, 1.0f, 0.0f, 0.0f});
    player.GainLevel();
    ASSERT_EQ(2u, player.GetLevel());
    // The base of 3 plus level 2 makes 5 for the gift that CurrencyGift2 names; flower is not that
    // gift and stays at 1.
    EXPECT_EQ(5, table_.Pick(1).count);
    drawn_ = 5000;
    EXPECT_EQ(5, table_.Pick(-1).count);
    EXPECT_EQ(1, table_.Pick(0).count);
    EXPECT_EQ(9, table_.GetAmountOf("cake")) << "the stored amount is not the count";
}

TEST_F(GiftTableTest, AnEmptyTableGivesNoGift) {
    const GiftTable empty;
    EXPECT_EQ("", empty.Pick(-1).name);
    EXPECT_EQ(0, empty.Pick(0).count);
}

} // namespace
