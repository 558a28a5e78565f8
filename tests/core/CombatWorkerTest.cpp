// The combat worker: the fight and powerup machines of the coming battle, built in the background.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using gametest::CombatFixture;
using Clock = std::chrono::steady_clock;

// Time left for surplus machines to appear after the counts are reached; shortening it would
// weaken the checks against building too many.
constexpr auto kSettle = std::chrono::milliseconds(300);
// Upper limit of the wait. When it runs out, settle() returns quietly and the test's own size
// checks report the shortfall.
constexpr auto kPatience = std::chrono::seconds(10);

class CombatWorkerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        // The worker's machines load the scripts named by the constants, so both files must exist
        // before a test posts its first count.
        files_.Put(constants.Get(ConstantId::FightScriptFile).GetString(), gametest::kLoggingScript);
        files_.Put(constants.Get(ConstantId::PowerupScriptFile).GetString(), gametest::kLoggingScript);
    }
    // Waits until the pools hold the counts, then a while longer for anything built past them.
    void settle(size_t fights, size_t powerups) {
        const Clock::time_point give_up = Clock::now() + kPatience;
        // Waits for both pools to hold at least the counts, so pools already full pass straight on
        // to the settling time.
        while ((combat_->GetSkirmishPoolSize() < fights || combat_->GetPowerupPoolSize() < powerups) &&
               Clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(kSettle);
    }
};

TEST_F(CombatWorkerTest, ALaterPostReplacesOneNotYetTaken) {
    combat_->PostFightCount(3);
    // Three powerup machines go with each fight, so 3 fights mean 9. If the two posts added up,
    // the pools would grow to 6 and 18.
    combat_->PostFightCount(3);
    settle(3, 9);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 3u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 9u);
}

TEST_F(CombatWorkerTest, APoolHoldingEnoughBuildsNothingAndAnEmptiedOneIsToppedUp) {
    combat_->PostFightCount(3);
    settle(3, 9);
    // Asking for 2 while 3 are pooled neither builds nor discards anything.
    combat_->PostFightCount(2);
    settle(3, 9);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 3u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 9u);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(combat_->TakeSkirmishMachine());
    for (int32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(combat_->TakePowerupMachine());
    // A tenth take from the emptied pool returns a null pointer at once and doesn't wait for the
    // worker.
    EXPECT_FALSE(combat_->TakePowerupMachine());
    combat_->PostFightCount(2);
    settle(2, 6);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 2u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 6u);
}

TEST_F(CombatWorkerTest, PooledMachinesHaveTheirScriptLoaded) {
    combat_->PostFightCount(1);
    settle(1, 3);
    const CombatStateMachine::PowerupMachinePtr powerup = combat_->TakePowerupMachine();
    ASSERT_TRUE(powerup);
    powerup->Start();
    // An event in the log proves that the script was loaded: its event function wrote the
    // category, the name and an empty value.
    EXPECT_EQ(log(*powerup), "Powerup|Start|;");
    EXPECT_EQ(powerup->GetScript().logPrefix, "PSM");
}

TEST_F(CombatWorkerTest, DestroyingTheMachineWhileTheWorkerSleepsReturnsSoon) {
    combat_->PostFightCount(1);
    settle(1, 3);
    const Clock::time_point start = Clock::now();
    // By now the worker has nothing left to build. Destruction has to end its sleep early, not
    // wait it out, to stay under the half second.
    combat_.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

} // namespace
