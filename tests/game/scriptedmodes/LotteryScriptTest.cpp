// The lottery script the bundle ships, on the lottery machine: the bell opens the level prompt, a
// free draw is taken only while one is due and is never charged, a paid one only when the player can
// pay, the boat fetches the gift whose acceptance records it; after the visit the lottery's commands
// change nothing.
#include "LotteryFixture.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int32_t kLotteryScriptPlay = 64;
constexpr int32_t kLotteryScriptWin = 63;
constexpr char kGift[] = "egg_drake";

class LotteryScriptTest : public gametest::LotteryMachineFixture {
protected:
    void SetUp() override {
        LotteryMachineFixture::SetUp();
        useShippedScript("lottery.lua");
        ShopItem egg(kGift);
        egg.AddContent("drake");
        game_->shop->AddItem(egg);
        LotteryGift only;
        only.giftId = kGift;
        for (float& weight : only.weights)
            weight = 1.0f;
        game_->lottery.AddGift(only);
        game_->lottery.SetRandom([] { return 0u; });
    }
    void leave() {
        flash("LotteryQuit", "");
        machine_->Teardown();
    }
    void flash(const char* command, const char* argument) {
        engine::swf::FlashScriptCommandEvent(command, argument, 0).Post();
        game_->getEventManager().dispatchQueuedEvents();
    }
    // The bell, a choice in the level prompt, and the boat's trip to its end when it started one.
    bool draw(const char* choice) {
        machine_->RingBell();
        flash("ChestPrompt", choice);
        if (boat_->CurrentClip() != "trip") return false;
        boat_->PlayToEnd();
        return true;
    }
    int32_t sent(int32_t kind) const {
        const std::vector<int32_t> kinds = recorder_->kinds();
        return int32_t(std::count(kinds.begin(), kinds.end(), kind));
    }
};

TEST_F(LotteryScriptTest, AFreeDrawIsTakenOnlyWhileOneIsDueAndIsNeverCharged) {
    hardCurrency().SetBalance(kGoldPrice);
    visit();
    ASSERT_TRUE(game_->lottery.HasFreePick());
    recorder_->events.clear();
    ASSERT_TRUE(draw("free")) << "the boat fetches the free gift";
    flash("GenericPrompt", "Yes");
    EXPECT_FALSE(game_->lottery.HasFreePick()) << "the free pick is used up";
    EXPECT_EQ(kGoldPrice, hardCurrency().GetBalance());
    EXPECT_EQ(0, sent(kLotteryScriptPlay)) << "the prompt's native reports a free play, the script does not";
    EXPECT_EQ(1, sent(kLotteryScriptWin));
    EXPECT_FALSE(draw("free")) << "no second free draw";
    EXPECT_EQ(kGoldPrice, hardCurrency().GetBalance());
}

TEST_F(LotteryScriptTest, APaidDrawIsChargedWhenAffordableAndOtherwiseOpensTheShop) {
    struct Case {
        const char* choice;
        int32_t balance;
        bool drawn;
        int32_t balanceAfter;
    };
    const Case cases[] = {{"silver", kSilverPrice, true, 0},
                          {"silver", kSilverPrice - 1, false, kSilverPrice - 1},
                          {"gold", kGoldPrice + 2, true, 2},
                          {"exit", kGoldPrice, false, kGoldPrice}};
    visit();
    for (const Case& c : cases) {
        hardCurrency().SetBalance(c.balance);
        recorder_->events.clear();
        EXPECT_EQ(c.drawn, draw(c.choice)) << c.choice << " " << c.balance;
        if (c.drawn) flash("GenericPrompt", "Yes");
        EXPECT_EQ(c.balanceAfter, hardCurrency().GetBalance()) << c.choice << " " << c.balance;
        EXPECT_EQ(c.drawn ? 1 : 0, sent(kLotteryScriptWin)) << c.choice << " " << c.balance;
    }
}

// The machine hands every Flash command of the game to the script, also after the visit: a level prompt
// left open, or an accepted prompt elsewhere, must not draw or grant anything then.
TEST_F(LotteryScriptTest, AfterTheVisitTheLotterysCommandsChangeNothing) {
    hardCurrency().SetBalance(kGoldPrice);
    visit();
    machine_->RingBell();
    leave();
    flash("ChestPrompt", "gold");
    EXPECT_EQ(kGoldPrice, hardCurrency().GetBalance()) << "no draw charged after the visit";
    EXPECT_NE("trip", boat_->CurrentClip());

    visit();
    ASSERT_TRUE(draw("silver")) << "a new visit draws again";
    leave();
    recorder_->events.clear();
    flash("GenericPrompt", "Yes");
    EXPECT_EQ(0, sent(kLotteryScriptWin)) << "a prompt answered in the care mode grants nothing";
}

} // namespace
