// The lottery script the bundle ships, on the lottery machine: the bell opens the level prompt, a
// free draw is taken only while one is due and is never charged, a paid one is asked for first and
// taken only once the player says yes and can pay, the boat fetches the gift whose acceptance records
// it; after the visit the lottery's commands change nothing.
#include "LotteryFixture.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/uilink/UiCommands.h"
#include "support/CommandCatcher.h"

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
    // The bell, a choice in the level prompt, the answer to the boat's price when given, and the
    // boat's trip to its end when it started one.
    bool draw(const char* choice, const char* answer = nullptr) {
        machine_->RingBell();
        flash("ChestPrompt", choice);
        if (answer) flash("GenericPrompt", answer);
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

// A paid chest asks the player whether to pay the boat, and nothing is charged or drawn before the
// answer; a yes draws it when the player can pay and opens the currency shop otherwise.
TEST_F(LotteryScriptTest, APaidChestAsksFirstAndIsChargedOnlyAfterAYesThePlayerCanPay) {
    struct Case {
        const char* choice;
        int32_t balance;
        const char* answer;
        bool drawn;
        int32_t balanceAfter;
        size_t shopsOpened;
    };
    const Case cases[] = {{"silver", kSilverPrice, "Yes", true, 0, 0},
                          {"silver", kSilverPrice, "No", false, kSilverPrice, 0},
                          {"silver", kSilverPrice, "Cancel", false, kSilverPrice, 0},
                          {"silver", kSilverPrice - 1, "Yes", false, kSilverPrice - 1, 1},
                          {"gold", kGoldPrice + 2, "Yes", true, 2, 0}};
    visit();
    for (const Case& c : cases) {
        hardCurrency().SetBalance(c.balance);
        recorder_->events.clear();
        testsupport::CommandCatcher<uicommand::ShowGenericPrompt> prompts;
        testsupport::CommandCatcher<uicommand::OpenHardCashShop> shops;
        machine_->RingBell();
        flash("ChestPrompt", c.choice);
        ASSERT_EQ(1u, prompts.seen.size()) << c.choice << ": the boat's price is asked for";
        EXPECT_STREQ("", prompts.seen.front().uid);
        EXPECT_EQ(c.balance, hardCurrency().GetBalance())
            << c.choice << ": nothing charged before the answer";
        EXPECT_NE("trip", boat_->CurrentClip()) << c.choice << ": no trip before the answer";
        flash("GenericPrompt", c.answer);
        const bool drawn = boat_->CurrentClip() == "trip";
        EXPECT_EQ(c.drawn, drawn) << c.choice << " " << c.balance << " " << c.answer;
        if (drawn) {
            boat_->PlayToEnd();
            flash("GenericPrompt", "Yes");
        }
        EXPECT_EQ(c.balanceAfter, hardCurrency().GetBalance())
            << c.choice << " " << c.balance << " " << c.answer;
        EXPECT_EQ(c.drawn ? 1 : 0, sent(kLotteryScriptWin))
            << c.choice << " " << c.balance << " " << c.answer;
        EXPECT_EQ(c.shopsOpened, shops.seen.size()) << c.choice << " " << c.balance << " " << c.answer;
    }
}

// The free chest and the way out ask for no price and charge nothing.
TEST_F(LotteryScriptTest, TheFreeChestAndTheWayOutAskNothing) {
    hardCurrency().SetBalance(kGoldPrice);
    visit();
    testsupport::CommandCatcher<uicommand::ShowGenericPrompt> prompts;
    EXPECT_FALSE(draw("exit"));
    ASSERT_TRUE(draw("free"));
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_EQ(kGoldPrice, hardCurrency().GetBalance());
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
    ASSERT_TRUE(draw("silver", "Yes")) << "a new visit draws again";
    leave();
    recorder_->events.clear();
    flash("GenericPrompt", "Yes");
    EXPECT_EQ(0, sent(kLotteryScriptWin)) << "a prompt answered in the care mode grants nothing";
}

} // namespace
