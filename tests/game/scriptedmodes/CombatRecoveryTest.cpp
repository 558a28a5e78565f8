// The monsters' rest after a battle and its purchase with hard currency.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/MissionRecord.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/NotificationScheduler.h"
#include "support/AudioEventRecorder.h"
#include "support/NotificationsDisabled.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gametest::CombatFixture;

// The requirement event kind counted by bought(); the tests expect one for each recovery paid for.
constexpr int32_t kRecoveryBought = 16;

// Gives the battle a script and the player one monster, "own", and fixes the two constants behind
// price and rest. The tests go through the script API, as the battle's script would, and then
// check the balance, the remaining rest and the events.
class CombatRecoveryTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        files_.Put("combat.lua", gametest::kLoggingScript);
        combat_->Init("combat.lua");
        // At 1 a minute and a factor of 3 the sums stay easy to follow: 120 seconds cost 2, and a
        // rest of 40 seconds becomes 120 after a knock-out.
        keep(ConstantId::RecoverySkipPricePerMinute, 1.0f);
        keep(ConstantId::KnockOutRecoveryFactor, 3.0f);
        own_ = makeMonster("own", kMaxHitpoints);
        // The API names monsters by id, so the monster must be in the manager to be found.
        // "nobody" is never added and serves as the unknown one.
        game_->GetManagers().GetMonsterManager()->AddInstance(own_);
    }
    void TearDown() override {
        for (const auto& saved : saved_)
            ConstantsTable::GetInstance().GetMutable(saved.first)->SetFloat(saved.second);
        CombatFixture::TearDown();
    }
    // Overrides a constant and notes its old value for TearDown(). Keep a constant once per test:
    // the values are put back in the order they were saved, so a second entry would restore the
    // first override.
    void keep(ConstantId id, float value) {
        Constant* constant = ConstantsTable::GetInstance().GetMutable(id);
        saved_.emplace_back(id, constant->GetFloat());
        constant->SetFloat(value);
    }
    // Runs the call in the battle's script and passes its result back through the script global
    // "answer", which each question overwrites.
    bool ask(const std::string& call) {
        run(*combat_, "answer = " + call);
        return combat_->GetScript().ReadGlobal("answer").AsBool();
    }
    int32_t bought() const {
        const std::vector<int32_t> kinds = recorder_->kinds();
        return int32_t(std::count(kinds.begin(), kinds.end(), kRecoveryBought));
    }
    // An encounter whose fighters rest the seconds afterwards, selected.
    void selectMission(int32_t recoverySeconds) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->nodeId = "node1";
        mission->recoveryValue = recoverySeconds;
        game_->campaign.AddEncounter(mission);
        game_->campaign.SelectMission("node1");
    }
    // More than a question: when the balance covers the price, the call also charges it and ends
    // the rest.
    bool recover() { return ask("API_HasPlayerEnoughToRecoverMonster(\"own\")"); }

    MonsterInstancePtr own_;
    std::vector<std::pair<ConstantId, float>> saved_;
};

// A function static, since the observer lambda captures nothing and must reach the list by name.
// It outlives a test, so the test clears it before use.
std::vector<std::vector<int32_t>>& trackedRecoveries() {
    static std::vector<std::vector<int32_t>> recoveries;
    return recoveries;
}

// 30 seconds at 1 a minute come to 0.5, which is charged as 1, so 5 becomes 4. The tracked values
// are the template's number, the level, the mission and the price.
TEST_F(CombatRecoveryTest, HalfAMinuteCostsOneAndTheBoughtRecoveryEnds) {
    constexpr int32_t kRecoveryTracked = 14, kDrakeNumber = 7001;
    trackedRecoveries().clear();
    TrackingEvents::SetEnabled(true);
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        if (id == kRecoveryTracked) trackedRecoveries().push_back(values);
    });
    template_->SetTrackingId(kDrakeNumber);
    hardCurrency().SetBalance(5);
    own_->SetRemainingTime(30.0f);
    EXPECT_TRUE(ask("API_IsMonsterInRecovery(\"own\")"));
    EXPECT_TRUE(recover());
    // Unset right after the purchase, because this fixture's own TearDown() does not do it.
    TrackingEvents::SetObserver(nullptr);
    EXPECT_EQ(trackedRecoveries(),
              (std::vector<std::vector<int32_t>>{{kDrakeNumber, int32_t(own_->GetEvolutionLevel()), 0, 1}}))
        << "without a mission the purchase is tracked with mission 0";
    EXPECT_EQ(hardCurrency().GetBalance(), 4);
    EXPECT_FALSE(ask("API_IsMonsterInRecovery(\"own\")"));
    EXPECT_EQ(combat_->GetRecoveriesBought(), 1);
    EXPECT_EQ(bought(), 1);
}

// A monster that is not resting, asked about again or never sent to rest, costs nothing.
TEST_F(CombatRecoveryTest, AFitMonsterAnswersTrueAndIsNeverCharged) {
    hardCurrency().SetBalance(5);
    own_->SetRemainingTime(120.0f);
    EXPECT_TRUE(recover());
    EXPECT_TRUE(recover());
    EXPECT_EQ(hardCurrency().GetBalance(), 3);
    EXPECT_EQ(combat_->GetRecoveriesBought(), 1);
    EXPECT_EQ(bought(), 1);
}

// 300 seconds cost 5 and the balance is 1, so nothing is taken and the rest goes on. The refusal
// leaves a message behind, which the store shows once and which is then cleared.
TEST_F(CombatRecoveryTest, AShortBalanceKeepsTheRecoveryAndLeavesTheShortfallForTheStore) {
    // The message is static and shared by all machines, so a leftover from another test is removed
    // first.
    CombatStateMachine::StoreMessage().clear();
    hardCurrency().SetBalance(1);
    own_->SetRemainingTime(300.0f);
    EXPECT_FALSE(recover());
    EXPECT_EQ(hardCurrency().GetBalance(), 1);
    EXPECT_GT(own_->GetRemainingTime(), 0.0f);
    EXPECT_EQ(bought(), 0);
    // Copied before the store opens, because opening it empties the message.
    const std::string shortfall = CombatStateMachine::StoreMessage();
    delete game_->shop;
    game_->shop = new Shop();
    run(*combat_, "API_ShowHardCurrencyStore()");
    EXPECT_TRUE(game_->shop->hardCashShopOpen);
    EXPECT_EQ(game_->shop->requestedCurrency, 1);
    EXPECT_EQ(game_->shop->hardCashShopDescription, shortfall);
    EXPECT_EQ(CombatStateMachine::StoreMessage(), "");
    EXPECT_FALSE(ask("API_HasPlayerEnoughToRecoverMonster(\"nobody\")"));
    EXPECT_FALSE(ask("API_IsMonsterInRecovery(\"nobody\")"));
}

// The outcome is read from each fight's copy, but the rest goes to the player's monster behind it.
// The standing copy0 gives 40 seconds; the fallen copy1 gives 40 x 3 = 120, and the planned
// notification has the same delay.
TEST_F(CombatRecoveryTest, ALostFightRestsLongerThanAWonOne) {
    selectMission(40);
    combat_->SetFightCount(2);
    MonsterInstancePtr other = makeMonster("other", kMaxHitpoints);
    std::vector<FightSlot>& slots = combat_->GetSlots();
    slots[0].monster = own_;
    slots[0].combatCopy = makeMonster("copy0", kMaxHitpoints);
    slots[1].monster = other;
    slots[1].combatCopy = makeMonster("copy1", kMaxHitpoints);
    slots[1].combatCopy->TakeDamage(kMaxHitpoints);
    run(*combat_, "API_ApplyRecoveryCooldowns()");
    EXPECT_FLOAT_EQ(own_->GetRemainingTime(), 40.0f);
    EXPECT_FLOAT_EQ(other->GetRemainingTime(), 120.0f);
    const auto& plan = game_->monsterNotifications.GetRecoveryPlan();
    ASSERT_EQ(plan.count(other.get()), 1u);
    EXPECT_EQ(plan.at(other.get()).delaySeconds, 120);
}

// While notifications are disabled the fighters still rest, and no recovery is planned, not even later.
TEST_F(CombatRecoveryTest, WhileNotificationsAreDisabledTheRestIsKeptAndNoRecoveryIsPlanned) {
    selectMission(40);
    std::vector<FightSlot>& slots = combat_->GetSlots();
    slots[0].monster = own_;
    slots[0].combatCopy = makeMonster("copy0", kMaxHitpoints);
    // Starts from no rest, so that a value above 0 afterwards can come only from the call.
    own_->SetRemainingTime(0.0f);
    {
        // Notifications are disabled just within this block. The plan is checked after it ends,
        // which shows that the skipped entry is not made up for once they are enabled again.
        const testsupport::NotificationsDisabled disabled(game_->monsterNotifications);
        run(*combat_, "API_ApplyRecoveryCooldowns()");
    }
    EXPECT_GT(own_->GetRemainingTime(), 0.0f);
    EXPECT_EQ(game_->monsterNotifications.GetRecoveryPlan().count(own_.get()), 0u);
}

// The question sounds when it opens, not when its price is refilled, and nothing for an unknown monster.
TEST_F(CombatRecoveryTest, TheRecoverQuestionSoundsWhenItOpensAndAHiddenStoreIsForgotten) {
    testsupport::AudioEventRecorder sounds;
    own_->SetRemainingTime(60.0f);
    run(*combat_, "API_ShowConfirmRecoverDialog(\"nobody\")");
    run(*combat_, "API_ShowConfirmRecoverDialog(\"own\")");
    run(*combat_, "API_UpdateConfirmRecoverDialog(\"own\")");
    run(*combat_, "API_HideConfirmRecoverDialog()");
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_RECOVER_APPEAR"});

    delete game_->shop;
    game_->shop = new Shop();
    game_->shop->OpenHardCashShop(true, 1, "");
    // Makes sure the store was really opened; otherwise the 0 expected after hiding would prove
    // nothing.
    ASSERT_NE(game_->shop->hardCashShopOrigin, 0);
    run(*combat_, "API_HideHardCurrencyStore()");
    EXPECT_EQ(game_->shop->hardCashShopOrigin, 0);
}

} // namespace
