// The combat worker: the fight and powerup machines of the coming battle, built in the background.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scripting/BackgroundScripts.h"
#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using gametest::CombatFixture;
using Clock = std::chrono::steady_clock;

// The memory hog takes the longest to reach the scripts' cap: more than ten seconds under a sanitizer on
// a busy machine.
constexpr int kPatienceSeconds = 30;

class CombatWorkerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        files_.Put(constants.Get(ConstantId::FightScriptFile).GetString(), gametest::kLoggingScript);
        files_.Put(constants.Get(ConstantId::PowerupScriptFile).GetString(), gametest::kLoggingScript);
    }
    // Waits until the pools hold the counts and the worker has nothing more to build.
    void settle(size_t fights, size_t powerups) {
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                return combat_->IsWorkerIdle() && combat_->GetSkirmishPoolSize() >= fights &&
                       combat_->GetPowerupPoolSize() >= powerups;
            },
            kPatienceSeconds));
    }
};

TEST_F(CombatWorkerTest, ALaterPostReplacesOneNotYetTaken) {
    combat_->PostFightCount(3);
    combat_->PostFightCount(3);
    settle(3, 9);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 3u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 9u);
}

TEST_F(CombatWorkerTest, APoolHoldingEnoughBuildsNothingAndAnEmptiedOneIsToppedUp) {
    combat_->PostFightCount(3);
    settle(3, 9);
    combat_->PostFightCount(2);
    settle(3, 9);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 3u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 9u);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(combat_->TakeSkirmishMachine());
    for (int32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(combat_->TakePowerupMachine());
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
    EXPECT_EQ(log(*powerup), "Powerup|Start|;");
    EXPECT_EQ(powerup->GetScript().logPrefix, "PSM");
}

TEST_F(CombatWorkerTest, DestroyingTheMachineWhileTheWorkerSleepsReturnsSoon) {
    combat_->PostFightCount(1);
    settle(1, 3);
    const Clock::time_point start = Clock::now();
    combat_.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// Fight scripts that try to crash or hang the worker that loads them, or to reach the game from it.
struct HostileFight {
    const char* what;
    const char* source;
    std::vector<std::string> lines; // each begins a line the host logs, up to its ": " or its end
};

const std::vector<HostileFight> kHostileFights = {
    {"callbacks nested through string.gsub at the top level",
     "local function nest() return (string.gsub(\"a\", \"a\", nest)) end\nnest()\n",
     {"[Script] Cannot load @: C stack overflow"}},
    {"a file that requires itself",
     "require \"@\"\n",
     {"[Script] Cannot load @: require of @: files nested deeper than 16"}},
    {"an endless loop at the top level",
     "while true do end\n",
     {"[Script] Cannot load @: [string \"loadFile()\"]:1: instruction budget of 1000000 spent"}},
    {"an endless loop in init",
     "function init() while true do end end\n",
     {"[Script] Error calling init(): [string \"loadFile()\"]:1: instruction budget of 1000000 spent"}},
    {"a game API call at the top level",
     "API_ShowCriticalHitButton()\n",
     {"[Script] API_ShowCriticalHitButton refused off the main thread",
      "[Script] Cannot load @: [string \"loadFile()\"]:1: API_ShowCriticalHitButton is refused off the main "
      "thread"}},
    {"a game API call in init",
     "function init() API_EndSkirmish() end\n",
     {"[Script] API_EndSkirmish refused off the main thread",
      "[Script] Error calling init(): [string \"loadFile()\"]:1: API_EndSkirmish is refused off the main "
      "thread"}},
    {"a memory hog",
     "local t = {} for i = 1, 1e9 do t[i] = string.rep(\"x\", 1024) .. i end\n",
     {"[Script] Cannot load @: not enough memory (the script's memory cap)"}},
    {"a pattern that backtracks for years in init",
     "function init() string.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\") end\n",
     {"[Script] Error calling init(): [string \"loadFile()\"]:1: instruction budget of 1000000 spent"}},
};

std::string Named(std::string text, const std::string& file) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + file.size()))
        text.replace(at, 1, file);
    return text;
}

// Each ends in its line; the pools still fill, and the fight machine is driven on the main thread.
TEST_F(CombatWorkerTest, HostileFightScriptsEndInALuaErrorWithALineAndTheBattleGoesOn) {
    for (size_t i = 0; i < kHostileFights.size(); ++i) {
        const HostileFight& hostile = kHostileFights[i];
        const std::string file = "hostile" + std::to_string(i) + ".lua";
        ConstantsTable::GetInstance().GetMutable(ConstantId::FightScriptFile)->SetString(file);
        files_.Put(file, Named(hostile.source, file));
        testsupport::LogCapture captured;
        combat_ = std::make_unique<CombatStateMachine>(game_->campaign);
        combat_->PostFightCount(1);
        settle(1, 3);
        const std::vector<std::string> lines = captured.textsOf(twf::kStandardOutput);
        for (const std::string& expected : hostile.lines) {
            const std::string line = Named(expected, file);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& logged) { return logged.rfind(line, 0) == 0; }))
                << hostile.what << ": " << line;
        }
        const CombatStateMachine::FightPtr fight = combat_->TakeSkirmishMachine();
        ASSERT_TRUE(fight) << hostile.what;
        fight->Update(1.0f / 60.0f);
        fight->SendEvent("flash", "start_duel");
        EXPECT_EQ(combat_->GetPowerupPoolSize(), 3u) << hostile.what;
    }
}

// The end stops the script the worker runs and the worker with it: of the many fights posted, no more
// than one further script starts once the end is asked for.
TEST_F(CombatWorkerTest, DestroyingTheMachineWhileTheWorkerRunsAnEndlessScriptReturnsSoon) {
    constexpr int32_t kManyFights = 200;
    files_.Put(ConstantsTable::GetInstance().Get(ConstantId::FightScriptFile).GetString(),
               "print(\"spinning\")\nwhile true do end\n");
    testsupport::LogCapture captured;
    const auto started = [&] {
        const std::vector<std::string> lines = captured.textsOf(twf::kStandardOutput);
        return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("spinning") != std::string::npos;
        }));
    };
    combat_->PostFightCount(kManyFights);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return started() > 0; }));
    const size_t startedBeforeTheEnd = started();
    combat_.reset();
    EXPECT_LE(started(), startedBeforeTheEnd + 1);
    EXPECT_LT(started(), size_t(kManyFights));
}

// The matching spends no instruction: its steps in C end it as soon.
TEST_F(CombatWorkerTest, DestroyingTheMachineWhileTheWorkerMatchesAnEndlessPatternReturnsSoon) {
    constexpr int32_t kManyFights = 200;
    const std::string file = "endless_pattern.lua";
    ConstantsTable::GetInstance().GetMutable(ConstantId::FightScriptFile)->SetString(file);
    files_.Put(file, "matching = true\nstring.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\")\n");
    combat_->PostFightCount(kManyFights);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point start = Clock::now();
    combat_.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// The process's end stops the worker; a later post starts another, which tops the pools up.
TEST_F(CombatWorkerTest, AStoppedWorkerIsJoinedAndALaterPostStartsAnother) {
    combat_->PostFightCount(1);
    settle(1, 3);
    combat_->StopWorker();
    ASSERT_TRUE(combat_->TakeSkirmishMachine());
    combat_->PostFightCount(2);
    settle(2, 6);
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 2u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 6u);
}

// A worker asked to end builds no further machine.
TEST_F(CombatWorkerTest, AFillOnAWorkerAskedToEndBuildsNothing) {
    std::thread worker([this] {
        const std::atomic<bool> running{false};
        const BackgroundScripts background(running);
        combat_->FillSkirmishPool(2);
        combat_->FillPowerupPool(6);
    });
    worker.join();
    EXPECT_EQ(combat_->GetSkirmishPoolSize(), 0u);
    EXPECT_EQ(combat_->GetPowerupPoolSize(), 0u);
}

} // namespace
