/*
 * Gives the powerup script access to the monster and powerup bound to its machine and lets it set
 * the monster's stats and report its own progress. Three stats only have their base value
 * replaced, whereas hitpoints go through the monster's healing and damage calls and then refresh
 * the floating text and the HUD. The two progress calls set flags on the machine for others to
 * poll.
 */
#include "game/scriptedmodes/combat/PowerupApi.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"

#include <cmath>

namespace {

// The stat's name and value are the second and third arguments; the first is not read, since the
// machine already knows its monster.
constexpr size_t kStatArgument = 1;
constexpr size_t kValueArgument = 2;

PowerupStateMachine& PowerupMachineOf(void* context) {
    return *static_cast<PowerupStateMachine*>(context);
}

void PowerupGetMonster(ScriptArgs&, ScriptResult& result, void* context) {
    MonsterInstance* monster = PowerupMachineOf(context).GetMonster().get();
    // A missing monster reaches the script as nil, which it can test.
    if (monster)
        result.AddExportable(monster);
    else
        result.AddNil();
}

void GetPowerup(ScriptArgs&, ScriptResult& result, void* context) {
    PowerupDefinition* powerup = PowerupMachineOf(context).GetPowerup().get();
    if (powerup)
        result.AddExportable(powerup);
    else
        result.AddNil();
}

// The whole points of the difference, saturated so that the sign turns without overflow.
int32_t WholePoints(float difference) {
    // The negated test also catches NaN, which gives -INT32_MAX. Any value that passes lies
    // strictly within 2^31 and converts safely, cutting toward zero: 9.5 becomes 9 and -0.5
    // becomes 0.
    if (!(std::fabs(difference) < float(INT32_MAX))) return difference > 0.0f ? INT32_MAX : -INT32_MAX;
    return int32_t(difference);
}

// The hitpoints become the value: the difference is added, or taken when it is not a whole point up,
// so that a value at or below the current hitpoints never heals.
void SetHitpoints(PowerupStateMachine& machine, MonsterInstance& monster, float value) {
    const float difference = value - monster.GetHitpoints().Get();
    const int32_t points = WholePoints(difference);
    // From 40.5 to 50 the difference is 9.5: the heal adds 9.5 and the text shows 9. From 40.5 to
    // 41 it is 0.5, so points is 0 and nothing is healed.
    if (points >= 1)
        monster.AddHitpoints(difference);
    else
        monster.ChangeHitpoints(points);
    Hud* hud = GetGameHud();
    if (hud && monster.GetSceneNodeRef()) {
        lumora::core::vector3df at = monster.GetSceneNodeRef()->getAbsolutePosition();
        at.Y += ConstantsTable::GetInstance().Get(ConstantId::FloatingCostHeight).GetFloat();
        hud->GetFloatingTexts().Spawn(FloatingTextKind::Healing, at, points);
    }
    // Runs with no time passed, before the hitpoints are read for the HUD.
    monster.Update(0.0f);
    UpdateMonsterHealth(machine.GetHudIndex(), monster.GetHitpoints().Get());
}

void SetMonsterStat(ScriptArgs& args, ScriptResult&, void* context) {
    PowerupStateMachine& machine = PowerupMachineOf(context);
    MonsterInstance* monster = machine.GetMonster().get();
    // Fewer than three arguments change nothing, as does a stat name not listed below.
    if (!monster || args.Count() <= kValueArgument) return;
    const std::string stat = args.GetText(kStatArgument);
    const float value = args.Get(kValueArgument).AsNumber();
    if (stat == "hitpoints")
        SetHitpoints(machine, *monster, value);
    else if (stat == "criticalPowerup")
        monster->GetCriticalPowerup().base = value;
    else if (stat == "attackPowerup")
        monster->GetAttackPowerup().base = value;
    else if (stat == "resistance")
        monster->GetResistance().base = value;
}

void SetComplete(ScriptArgs&, ScriptResult&, void* context) {
    PowerupMachineOf(context).SetComplete();
}

void SetReadyToStart(ScriptArgs& args, ScriptResult&, void* context) {
    // Called without an argument, it withdraws the readiness.
    PowerupMachineOf(context).SetReadyToStart(args.Count() > 0 && args.Get(0).AsBool());
}

} // namespace

void RegisterPowerupApi(ScriptFunctionRegistry& functions, PowerupStateMachine* machine) {
    functions.Register("API_GetMonster", PowerupGetMonster, machine);
    functions.Register("API_GetPowerup", GetPowerup, machine);
    functions.Register("API_SetMonsterStat", SetMonsterStat, machine);
    functions.Register("API_SetComplete", SetComplete, machine);
    functions.Register("API_SetReadyToStart", SetReadyToStart, machine);
}
