// The lottery machine: the price of a draw, the boat's and the bell's clips and keys reaching the
// script, the gift that ends in the bag once, and the Flash commands that reach it between visits.
#include "LotteryFixture.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "lumora/scene/IEventsManager.h"

#include <gtest/gtest.h>

namespace {

using gametest::LotteryProp;

// The event kinds the tests look for among what recorder_ has kept: 64 comes with the level's text
// in text1, and 63 is what a given gift leaves behind.
constexpr int32_t kLotteryPlay = 64;
constexpr int32_t kLotteryWin = 63;

class LotteryMachineTest : public gametest::LotteryMachineFixture {
protected:
    // The script's answer to one call.
    ScriptValue answer(const std::string& call) {
        // The result goes through a global of the script, since it is read back by name; the next
        // call overwrites it, so the value has to be used before then.
        run(*machine_, "answer = " + call);
        return machine_->GetScript().ReadGlobal("answer");
    }
    // Calls the timeline's own callback with the user data stored beside it, so a key arrives
    // without any clip being played. LotteryProp registers no callback, so a test calls visit()
    // first. A failed assertion leaves only this helper, and the test itself goes on.
    void key(LotteryProp& prop, const char* text) {
        ASSERT_NE(prop.timeline->getEventsCallback(), nullptr);
        const lumora::scene::SAnimationEvent event{0.0f, text};
        prop.timeline->getEventsCallback()(event, prop.timeline->getEventsUserData());
    }
};

TEST_F(LotteryMachineTest, ADrawIsChargedWhenThePlayerCanPayAndOnlyTheThreeLevelsAreReported) {
    struct Case {
        int32_t level;
        int32_t balance;
        bool affordable;
        int32_t balanceAfter;
        const char* reported; // the text of requirement 64; null for none
    };
    // Level 1 costs 5, so a balance of 5 falls to 0 and one of 4 is refused and stays 4. Level 2
    // costs 15 and leaves 1 of 16. Level 0 succeeds with an empty balance. Level 3 is charged the
    // gold price as well but sends no text.
    const Case cases[] = {
        {1, kSilverPrice, true, 0, "SILVER"}, {1, kSilverPrice - 1, false, kSilverPrice - 1, nullptr},
        {2, kGoldPrice + 1, true, 1, "GOLD"}, {0, 0, true, 0, "FREE"},
        {3, kGoldPrice, true, 0, nullptr},    {3, kGoldPrice - 1, false, kGoldPrice - 1, nullptr},
    };
    visit();
    for (const Case& c : cases) {
        hardCurrency().SetBalance(c.balance);
        // The recorder keeps adding, so without this a case would also count the texts of the
        // cases before it.
        recorder_->events.clear();
        EXPECT_EQ(c.affordable, answer("API_CheckIfEnoughResource(" + std::to_string(c.level) + ")").AsBool())
            << c.level << " " << c.balance;
        EXPECT_EQ(c.balanceAfter, hardCurrency().GetBalance()) << c.level << " " << c.balance;
        std::vector<std::string> reported;
        for (const auto& sent : recorder_->events)
            if (sent.kind == kLotteryPlay) reported.push_back(sent.text1);
        // The whole list is compared, so a text sent twice fails as well as a missing one; a null
        // text stands for an empty list.
        EXPECT_EQ(c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>(), reported)
            << c.level << " " << c.balance;
    }
}

TEST_F(LotteryMachineTest, TheEndOfATripSendsTheEventAndThenLoopsTheBoatsWaitingClip) {
    visit();
    EXPECT_EQ("arrive", boat_->CurrentClip()) << "the boat's clip at set-up";
    // Plays 1000 ms, twice the clip's 500, so the end is passed for certain. The script hears of
    // it even though no trip was started; only the change to the waiting clip depends on a trip.
    boat_->PlayToEnd();
    EXPECT_EQ("AnimationEvent|BoatAnimationEnded|;", log(*machine_));
    EXPECT_EQ("arrive", boat_->CurrentClip()) << "no trip: nothing changes";

    // The script names a clip by the number of its constant, not by its text; the second argument
    // is the loop flag, false here so that the trip can end.
    run(*machine_, "API_PlayBoatAnimation(" + std::to_string(entry(ConstantId::BoatTripClip1)) + ", false)");
    EXPECT_EQ("trip", boat_->CurrentClip());
    boat_->PlayToEnd();
    // The script's log is never emptied in this test, so the entry of the set-up clip still stands
    // before that of the trip.
    EXPECT_EQ("AnimationEvent|BoatAnimationEnded|;AnimationEvent|BoatAnimationEnded|;", log(*machine_));
    EXPECT_EQ("wait", boat_->CurrentClip());
    EXPECT_TRUE(boat_->timeline->isLooping());

    machine_->Teardown();
    EXPECT_EQ("moored", boat_->CurrentClip());
    EXPECT_TRUE(boat_->timeline->isLooping());
}

TEST_F(LotteryMachineTest, KeysOfTheBellAndTheBoatReachTheScriptExceptSoundCommands) {
    visit();
    run(*machine_, "API_PlayBellAnimation(" + std::to_string(entry(ConstantId::BellClip)) + ", true)");
    EXPECT_EQ("ring", bell_->CurrentClip());
    EXPECT_TRUE(bell_->timeline->isLooping());
    // Travels the same way as the two keys after it but is missing from the expected log: a sound
    // command is not passed on to the script.
    key(*bell_, "Sound:EVT_BELL");
    key(*bell_, "swing");
    key(*boat_, "splash");
    EXPECT_EQ("AnimationEvent|swing|;AnimationEvent|splash|;", log(*machine_));
}

TEST_F(LotteryMachineTest, EachVisitReportsEveryClipEndOnceAndNothingAfterItsEnd) {
    // One machine serves all three rounds. A listener left behind by a teardown would show in the
    // next round as a second entry for the same clip end.
    for (int32_t visit = 0; visit < 3; ++visit) {
        machine_->Setup();
        machine_->Init("scripts/lottery.lua");
        // The round before ended on the "moored" clip, so the clip is chosen again to give each
        // round the same start.
        boat_->timeline->setCurrentClip(0);
        boat_->PlayToEnd();
        EXPECT_EQ("AnimationEvent|BoatAnimationEnded|;", log(*machine_)) << visit;
        machine_->Teardown();
        // Empties the script's own log, so that the last check sees only what the late event would
        // add.
        run(*machine_, "log = \"\"");
    }
    // Dispatched at once rather than queued, so an event on the stack is enough. The machine has
    // given up its boat node by now and must not pass the end on.
    AnimationClipEndedEvent late(boat_->node.get(), "trip");
    EventDispatcher::GetInstance().Dispatch(&late);
    EXPECT_EQ("", log(*machine_));
    EXPECT_EQ(nullptr, machine_->GetBoatNode());
}

TEST_F(LotteryMachineTest, FlashCommandsReachTheScriptAfterTheVisitToo) {
    visit();
    machine_->Teardown();
    // Post only queues the command; the script sees it when the queue is dispatched on the next
    // line.
    engine::swf::FlashScriptCommandEvent("ChestPrompt", "silver", 0).Post();
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ("flash|ChestPrompt|silver;", log(*machine_));
}

TEST_F(LotteryMachineTest, AGiftEndsInTheBagOnceAndACurrencyGiftNeverDoes) {
    // The card is both the first currency gift and an item of the card subcategory, while the egg
    // is neither; that difference decides which of them reaches the bag.
    setText(ConstantId::LotteryCardCategory, "lottery_cards");
    setText(ConstantId::CurrencyGift0, "xp_card");
    ShopItem egg("egg_drake");
    egg.AddContent("drake");
    game_->shop->AddItem(egg);
    ShopItem card("xp_card");
    game_->shop->AddItem(card);
    game_->shop->AddSubcategory(ShopSubcategory("lottery_cards"));
    game_->shop->AddItemToSubcategory(ShopSubcategory("lottery_cards"), card);
    // A fixed random number keeps the pick repeatable.
    game_->lottery.SetRandom([] { return 0u; });
    visit();
    for (const char* gift : {"egg_drake", "xp_card"}) {
        // With the earlier gift removed and a weight at index 1, the level the script asks for,
        // the loop's gift is the only one that can be picked.
        game_->lottery.ClearGifts();
        LotteryGift only;
        only.giftId = gift;
        only.weights[1] = 1.0f;
        game_->lottery.AddGift(only);
        recorder_->events.clear();
        run(*machine_, "gift = API_PickGift(1)\nAPI_GiveGiftToPlayer(gift)");
        EXPECT_EQ(std::string(gift), machine_->GetScript().ReadGlobal("gift").AsText());
        // Both gifts are reported exactly once, the currency gift too; only the bag counts below
        // tell them apart.
        EXPECT_EQ(std::vector<int32_t>{kLotteryWin}, recorder_->kinds()) << gift;
    }
    const Inventory& bag = game_->playerProfile->GetInventory();
    EXPECT_EQ(1, bag.GetCount("egg_drake"));
    EXPECT_EQ(0, bag.GetCount("xp_card"));
}

TEST_F(LotteryMachineTest, TheFunctionsThatChangeNothingLeaveTheScriptRunning) {
    visit();
    hardCurrency().SetBalance(kGoldPrice);
    // The last statement sets a global that is reached only if none of the calls before it stopped
    // the chunk with an error.
    run(*machine_, "API_HideLotteryDialogPayForBoat()\nAPI_HideLotteryDialogChooseLevel()\n"
                   "API_HideHardCurrencyStore()\nAPI_PauseGame()\nAPI_UnpauseGame()\nAPI_HideBellIcon()\n"
                   "done = true");
    EXPECT_TRUE(machine_->GetScript().ReadGlobal("done").AsBool());
    EXPECT_EQ(kGoldPrice, hardCurrency().GetBalance());
    EXPECT_TRUE(game_->lottery.IsBellIconHidden());
}

} // namespace
