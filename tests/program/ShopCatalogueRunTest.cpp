// The shipped game fills its shop catalogue, gift table, lottery and land prices from the sample
// game database (tools/sampledata/shop.tsv) without a damaged record.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

// shop.tsv: six categories, twenty items (the eggs, buildings, decorations, the mini shop's care
// items, the battle's three powerups and the lottery's experience card) filed under their
// subcategories, two gifts, three lottery gifts and three land expansion steps.
constexpr char kShopLine[] = "Shop: 6 categories, 20 filed items, 2 gifts, 3 lottery gifts, 3 land prices";
constexpr char kDamaged[] = "the file is damaged";
constexpr char kUnfiled[] = "is left unfiled";

class ShopCatalogueRunTest : public GameRunTest {};

TEST_F(ShopCatalogueRunTest, TheSampleDatabaseFillsTheShopGiftsLotteryAndLandPrices) {
    const GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    const size_t loading = run.output.find("Loading databin");
    ASSERT_NE(std::string::npos, loading) << run.log;
    EXPECT_NE(std::string::npos, run.output.find(kShopLine, loading)) << run.output;
    EXPECT_EQ(std::string::npos, run.log.find(kDamaged)) << run.log;
    EXPECT_EQ(std::string::npos, run.log.find(kUnfiled)) << run.log;
}

} // namespace
