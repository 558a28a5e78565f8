/*
 * Exposes the battle's start, end, outcome and rewards to the combat script as API_ functions.
 * RegisterOutcomeApi binds each one with the combat machine as its context, and most calls simply
 * cast that context back and forward to the machine. The rest reach past it: rewards go to the
 * player through a UI command or the currency wrapper, and the victory effects and monster clips
 * work on the running game's managers and scene. Answers travel back through the script result.
 */
#include "game/scriptedmodes/combat/OutcomeApi.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/WorldEffects.h"
#include "game/economy/CurrencyWrappers.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/SceneManager.h"

namespace {

// The cast from void* is unchecked, so the pointer given at registration must be exactly a
// CombatStateMachine*.
CombatStateMachine& OutcomeMachineOf(void* context) {
    return *static_cast<CombatStateMachine*>(context);
}

void StartCombat(ScriptArgs&, ScriptResult&, void* context) {
    OutcomeMachineOf(context).StartCombat();
}

void EndCombat(ScriptArgs&, ScriptResult&, void* context) {
    OutcomeMachineOf(context).EndCombat();
}

void AreAllFightsDone(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool(OutcomeMachineOf(context).AreAllFightsDone());
}

void ShowVictoryDialog(ScriptArgs&, ScriptResult&, void* context) {
    OutcomeMachineOf(context).ShowVictoryDialog();
}

void ResetCombatState(ScriptArgs&, ScriptResult&, void* context) {
    OutcomeMachineOf(context).ResetCombatState();
}

// Without a selected mission there is nothing to reward.
void RewardPlayerXp(ScriptArgs&, ScriptResult&, void* context) {
    // The experience goes out as a command, while the soft currency below is added directly.
    if (const MissionSelection::MissionPtr mission = OutcomeMachineOf(context).GetSelectedMission())
        PostCommand(uicommand::AddPlayerXp{mission->xpReward});
}

void RewardPlayerSoftCurrency(ScriptArgs&, ScriptResult&, void* context) {
    if (const MissionSelection::MissionPtr mission = OutcomeMachineOf(context).GetSelectedMission())
        AddSoftCurrency(mission->softCurrencyReward);
}

void DidPlayerWin(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool(OutcomeMachineOf(context).DidPlayerWin());
}

// "win" loops the happy clip, "lose" the bored one; anything else, or no such monster, nothing.
void OutcomePlayMonsterAnimation(ScriptArgs& args, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    const auto monsters = game ? game->GetManagers().GetMonsterManager() : nullptr;
    // The monster is looked up by its instance id in the monster manager, not through the fight
    // slots, so it need not be one that fought.
    const boost::intrusive_ptr<MonsterInstance> monster =
        monsters ? monsters->FindInstance(args.GetText(0)) : nullptr;
    const std::string outcome = args.GetText(1);
    // The outcome is checked before the ternary below, which would otherwise play the bored clip
    // for any text but "win".
    if (!monster || !monster->GetAnimationPlayer() || (outcome != "win" && outcome != "lose")) return;
    monster->GetAnimationPlayer()->SetLoop(outcome == "win" ? ANIM_HAPPY : ANIM_BORED, true, false);
}

void SurrenderFight(ScriptArgs&, ScriptResult&, void* context) {
    OutcomeMachineOf(context).SurrenderFight();
}

void ShowVictoryFx(ScriptArgs&, ScriptResult&, void*) {
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    ConstantsTable& constants = ConstantsTable::GetInstance();
    const std::string nodeName = constants.Get(ConstantId::BattlefieldRootName).GetString();
    // The effect needs a running scene, a configured root name and a node of that name. If one is
    // missing the effect is skipped, but the sound below still plays.
    if (scene && game && !nodeName.empty())
        if (const auto node = scene->getRootSceneNode()->getSceneNodeFromName(nodeName.c_str()))
            game->GetEffects().SpawnAtNode(constants.Get(ConstantId::VictoryFx).GetString(), node);
    PlaySoundEvent("EVT_YOUWIN_CONFETTI");
}

void AreStateMachinesReady(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool(OutcomeMachineOf(context).AreStateMachinesReady());
}

} // namespace

// The names are what the scripts call, so a renamed entry breaks them. The machine is passed as a
// raw pointer and must live as long as these functions can be called.
void RegisterOutcomeApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine) {
    functions.Register("API_StartCombat", StartCombat, machine);
    functions.Register("API_EndCombat", EndCombat, machine);
    functions.Register("API_AreAllFightsDone", AreAllFightsDone, machine);
    functions.Register("API_ShowVictoryDialog", ShowVictoryDialog, machine);
    functions.Register("API_ResetCombatState", ResetCombatState, machine);
    functions.Register("API_RewardPlayerXP", RewardPlayerXp, machine);
    // Adds the selected mission's whole reward on each call; nothing here remembers that it was
    // paid, so the script must call it once per battle.
    functions.Register("API_RewardPlayerSoftCurrency", RewardPlayerSoftCurrency, machine);
    functions.Register("API_DidPlayerWin", DidPlayerWin, machine);
    functions.Register("API_PlayMonsterAnimation", OutcomePlayMonsterAnimation, machine);
    functions.Register("API_SurrenderFight", SurrenderFight, machine);
    functions.Register("API_ShowVictoryFX", ShowVictoryFx, machine);
    functions.Register("API_AreStateMachinesReady", AreStateMachinesReady, machine);
}
