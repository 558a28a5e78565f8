/*
 * Runs an item that produces coins over time, from an empty maker to a full one that is tapped and
 * starts again. Update adds production and moves the widget, while CollectProduction stands for
 * the player's tap: on a full maker it hands out the coins, on a producing one it opens or closes
 * the time left. The active interaction mode decides whether a shown widget can be seen. Saving
 * and the countdown text have tests of their own.
 */
#include "support/game/EconomyFixture.h"

#include "core/events/RequirementIds.h"
#include "core/strings/CountdownText.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/behaviors/ShopItemsWidget.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/PickupObjectManager.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

constexpr int32_t kCoins = 25;
constexpr int32_t kProductionSeconds = 60;
constexpr float kTimeLeftShown = 3.0f;

class CoinMakerTest : public gametest::EconomyFixture {
protected:
    // The order counts: the HUD and the game mode are in place before the maker exists, and the
    // template has its generator parameters before CreateGenerator is called.
    void SetUp() override {
        EconomyFixture::SetUp();
        setFloat(ConstantId::ShopWidgetTimeLeftSeconds, kTimeLeftShown);
        // The HUD with the world clip the maker's widget shows itself on.
        delete game_->hud;
        game_->hud = contractHud_.Make(gametest::worldClipHudClips());
        mode_ = new gametest::RecordingGameMode(*game_, calls_);
        mode_->SetActiveInteractionMode(&care_);
        game_->SetGameMode(mode_);
        auto mint = ItemTemplate::Create("mint");
        mint->SetName("mint01");
        mint->SetCategory(IC_COIN_MAKER);
        auto params = std::make_unique<GeneratorParams>();
        params->amount = kCoins;
        params->productionSeconds = kProductionSeconds;
        mint->SetGeneratorParams(std::move(params));
        coinMaker_ = new ItemInstance(mint);
        coinMaker_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        coinMaker_->GetSceneNode()->setPosition({3.0f, 0.0f, 4.0f});
        // Brings the absolute position up to date, since the pickups are expected to come out at
        // exactly this point.
        coinMaker_->GetSceneNode()->refreshAbsolutePosition(false);
        coinMaker_->CreateGenerator();
        // generator() takes element 0 without looking, so a maker without a generator must stop
        // the test here; a fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(1u, coinMaker_->GetGenerators().size());
    }
    // The maker goes while the mode and the HUD still exist, and the mode leaves the game before
    // the fixture members it points to are destroyed.
    void TearDown() override {
        coinMaker_.reset();
        game_->SetGameMode(nullptr);
        EconomyFixture::TearDown();
    }
    GeneratorBehavior& generator() { return *coinMaker_->GetGenerators()[0]; }
    // Half a frame of tolerance keeps rounding in the running sum from adding or losing a frame:
    // 29.5 seconds at 0.5 gives exactly 59 updates.
    void run(float seconds, float frame) {
        for (float done = 0.0f; done + frame / 2 < seconds; done += frame)
            generator().Update(frame);
    }

    gametest::CallLog calls_;
    gametest::PlainInteractionMode care_{1};
    gametest::PlainInteractionMode zoom_{2};
    gametest::RecordingGameMode* mode_ = nullptr;
    boost::intrusive_ptr<ItemInstance> coinMaker_;
};

// The 59 frames of half a second count double, which gives 59 seconds of production, and the next
// frame makes it 60. The maker counts as full only at the update after that, so one more frame is
// needed before the widget shows.
TEST_F(CoinMakerTest, AtTimeScaleTwoAMakerOfSixtySecondsIsFullAfterThirty) {
    game_->SetTimeScale(2.0f);
    run(29.5f, 0.5f);
    EXPECT_FLOAT_EQ(59.0f, generator().GetProduction());
    generator().Update(0.5f);
    EXPECT_FLOAT_EQ(60.0f, generator().GetProduction()) << "thirty seconds of frames";
    EXPECT_FALSE(generator().GetWidget().IsShown());
    generator().Update(0.5f);
    EXPECT_TRUE(generator().IsFull());
    EXPECT_TRUE(generator().GetWidget().IsShown());
    EXPECT_TRUE(generator().GetWidget().IsVisible()) << "in the care mode";
    EXPECT_FALSE(generator().GetWidget().IsCountingDown()) << "the ready look";
    EXPECT_FLOAT_EQ(60.0f, generator().GetProduction()) << "no production beyond the full time";
}

TEST_F(CoinMakerTest, ATapOnAFullMakerGivesTheCoinsAtItsPositionAndStartsAgain) {
    // Sixty updates fill the maker and the sixty-first marks it as full.
    run(61.0f, 1.0f);
    ASSERT_TRUE(generator().IsFull());
    recorder_->events.clear();
    coinMaker_->CollectProduction();
    const auto& queue = mode_->GetPickups().GetQueue();
    ASSERT_FALSE(queue.empty());
    // The 25 coins may be split over several pickups, so the test adds them up and does not rely
    // on how many there are.
    uint32_t coins = 0;
    for (const auto& pickup : queue) {
        EXPECT_EQ(lumora::core::vector3df(3.0f, 0.0f, 4.0f), pickup.origin) << "at the coin maker";
        EXPECT_EQ(RewardKind::SoftCurrency, pickup.reward->GetKind());
        coins += pickup.reward->GetAmount();
    }
    EXPECT_EQ(uint32_t(kCoins), coins) << "the pickups share the amount";
    ASSERT_EQ(1u, recorder_->events.size());
    EXPECT_EQ(kCoinsCollectedRequirement, recorder_->events[0].kind);
    EXPECT_EQ("mint01", recorder_->events[0].text1);
    EXPECT_EQ(kCoins, recorder_->events[0].number2);
    EXPECT_FALSE(generator().IsFull());
    EXPECT_FLOAT_EQ(0.0f, generator().GetProduction());
    EXPECT_FALSE(generator().GetWidget().IsShown());
}

TEST_F(CoinMakerTest, TwoTapsWhileProducingShowThenHideTheTimeLeftWhichAlsoClosesByItself) {
    // Ten of the sixty seconds are done, so the text has to start at 50.
    run(10.0f, 1.0f);
    coinMaker_->CollectProduction();
    EXPECT_TRUE(generator().GetWidget().IsShown());
    EXPECT_TRUE(generator().GetWidget().IsCountingDown());
    EXPECT_EQ("00:00:50", generator().GetWidget().GetTimeText());
    generator().Update(1.0f);
    EXPECT_EQ("00:00:49", generator().GetWidget().GetTimeText()) << "counted down by the widget";
    coinMaker_->CollectProduction();
    EXPECT_FALSE(generator().GetWidget().IsShown()) << "the second tap closes it";
    EXPECT_FALSE(generator().GetWidget().IsVisible());
    EXPECT_TRUE(mode_->GetPickups().GetQueue().empty()) << "nothing handed out";

    coinMaker_->CollectProduction();
    // The third tap has opened the display again, and 2.5 of its 3 seconds pass here. The next
    // second goes beyond the limit, and the short update after it gives the widget a frame to
    // close. Production is still below 15 of 60 seconds, so the maker filling up cannot be the
    // cause.
    generator().Update(kTimeLeftShown - 0.5f);
    EXPECT_TRUE(generator().GetWidget().IsShown());
    generator().Update(1.0f);
    generator().Update(0.1f);
    EXPECT_FALSE(generator().GetWidget().IsShown()) << "closed after its seconds";
}

// Shown and visible are separate: the ready look is switched on when the maker fills, but outside
// the care mode it stays out of sight.
TEST_F(CoinMakerTest, AMakerFillingOutsideTheCareModeGetsItsReadyLookHidden) {
    mode_->SetActiveInteractionMode(&zoom_);
    run(61.0f, 1.0f);
    EXPECT_TRUE(generator().IsFull());
    EXPECT_TRUE(generator().GetWidget().IsShown());
    EXPECT_FALSE(generator().GetWidget().IsVisible());
}

TEST_F(CoinMakerTest, ASavedFullMakerShowsReadyAtItsFirstUpdateAndIsCollectedAtTheNextTap) {
    // Ten seconds more than needed, to show that the saved production stays at 60.
    run(70.0f, 1.0f);
    SaveArchive archive(true);
    coinMaker_->Save(archive);
    // The same archive is written and then read, so it has to be reset between Save and Load.
    archive.Reset();
    const boost::intrusive_ptr<ItemInstance> loaded = new ItemInstance(coinMaker_->GetTemplate());
    // Emptied first, so that the one generator found after loading can only come from the record.
    loaded->ClearGenerators();
    loaded->Load(archive);
    ASSERT_FALSE(archive.HasReadError());
    ASSERT_EQ(1u, loaded->GetGenerators().size());
    GeneratorBehavior& restored = *loaded->GetGenerators()[0];
    EXPECT_FLOAT_EQ(60.0f, restored.GetProduction());
    EXPECT_FALSE(restored.IsFull()) << "not saved";
    // The full mark is worked out again from the loaded production, so even this small step is
    // enough.
    restored.Update(0.1f);
    EXPECT_TRUE(restored.IsFull());
    recorder_->events.clear();
    loaded->CollectProduction();
    EXPECT_EQ(1u, recorder_->events.size());
}

// 3725.5 seconds are one hour (3600), two minutes (120) and 5.5 seconds, of which the half is
// dropped. A negative time gives zeros and no minus sign.
TEST(CountdownTextTest, EachPartIsTruncatedAndHasTwoDigits) {
    const std::pair<float, const char*> cases[] = {{3725.5f, "01:02:05"},
                                                   {59.0f, "00:00:59"},
                                                   {36000.0f, "10:00:00"},
                                                   {0.0f, "00:00:00"},
                                                   {-3.0f, "00:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(text, FormatCountdownText(seconds)) << seconds;
}

} // namespace
