// A battle's frame of three fights (13 machines: the battle's, three fights' and nine powerups') against
// the 16.7 ms of a 60 Hz frame (the counter "frame_share" is the part of a frame one battle frame
// takes), and the worker's building of the machines of three fights, with the scripts' cache cold
// (every script deciphered again) and warm.
#include "core/constants/ConstantsTable.h"
#include "game/economy/CampaignProgress.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "game/scripting/ScriptFileCache.h"
#include "support/AppFixture.h"
#include "support/ScriptFiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int32_t kFights = 3;
constexpr float kHitpoints = 100.0f;
// A fight that looks at both fighters every frame and never ends, and a powerup that waits.
constexpr char kFightScript[] =
    "function init() end\n"
    "function update(dt) local a, b = API_GetMonster(0), API_GetMonster(1)\n"
    "  if a.stats.hitpoints < 0 or b.stats.hitpoints < 0 then API_EndSkirmish() end end\n"
    "function event(c, n, v) end\n";
constexpr char kPowerupScript[] =
    "local ready = false\n"
    "function init() end\n"
    "function update(dt) if not ready then API_SetReadyToStart(true) ready = true end end\n"
    "function event(c, n, v) end\n";
constexpr char kCombatScript[] = "function init() end\n"
                                 "function update(dt) API_UpdatePowerupCooldowns(dt)\n"
                                 "  if API_AreAllFightsDone() then error(\"over\") end end\n"
                                 "function event(c, n, v) end\n";

void ReportFrameShare(benchmark::State& state) {
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The sample bundle's constants, loaded once.
void LoadConstants() {
    static testsupport::AppEnvironment environment;
    static const bool loaded =
        chdir(environment.bundlePath().c_str()) == 0 && (ConstantsTable::GetInstance().Load(), true);
    (void)loaded;
}

void UseScripts(testsupport::ScriptFiles& files) {
    LoadConstants();
    files.Put("fight.lua", kFightScript);
    files.Put("powerup.lua", kPowerupScript);
    files.Put("combat.lua", kCombatScript);
    ConstantsTable::GetInstance().GetMutable(ConstantId::FightScriptFile)->SetString("fight.lua");
    ConstantsTable::GetInstance().GetMutable(ConstantId::PowerupScriptFile)->SetString("powerup.lua");
}

boost::intrusive_ptr<MonsterInstance> Fighter(const std::shared_ptr<MonsterTemplate>& kind) {
    boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(kind));
    monster->GetHitpoints().base = kHitpoints;
    return monster;
}

void ThreeFightFrame(benchmark::State& state) {
    testsupport::ScriptFiles files;
    UseScripts(files);
    const auto kind = std::make_shared<MonsterTemplate>("fighter");
    CampaignProgress campaign;
    CombatStateMachine combat(campaign);
    combat.Init("combat.lua");
    combat.SetFightCount(kFights);
    for (int32_t i = 0; i < kFights; ++i) {
        FightSlot& slot = combat.GetSlots()[size_t(i)];
        slot.combatCopy = Fighter(kind);
        combat.GetEnemies()[size_t(i)] = Fighter(kind);
        auto fight = std::make_shared<SkirmishStateMachine>(&combat);
        fight->Init("fight.lua");
        fight->Prepare(combat.HudIndexOfSlot(i), nullptr, nullptr);
        fight->SetMonsters(combat.GetEnemies()[size_t(i)], slot.combatCopy);
        combat.GetFights().push_back(fight);
        for (auto& powerup : slot.powerupMachines) {
            powerup = std::make_shared<PowerupStateMachine>();
            powerup->Init("powerup.lua");
            powerup->SetMonster(slot.combatCopy);
        }
        slot.powerupsActive = true;
    }
    for (auto _ : state)
        combat.Update(kFrameStep);
    ReportFrameShare(state);
}
BENCHMARK(ThreeFightFrame);

// The machines of three fights built and loaded as the worker does, then taken for a battle.
void BuildMachines(benchmark::State& state, bool coldCache) {
    testsupport::ScriptFiles files;
    UseScripts(files);
    CampaignProgress campaign;
    CombatStateMachine combat(campaign);
    for (auto _ : state) {
        if (coldCache) files.GetCache().ResetForTest();
        combat.FillSkirmishPool(kFights);
        combat.FillPowerupPool(CombatStateMachine::kPowerupCount * kFights);
        state.PauseTiming();
        while (combat.TakeSkirmishMachine()) {
        }
        while (combat.TakePowerupMachine()) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BuildMachines, cold, true);
BENCHMARK_CAPTURE(BuildMachines, warm, false);

} // namespace
