/*
 * Connects the combat script's API names to C++ functions, which forward to the combat machine,
 * post commands to the interface or write answers into the script result. RegisterCombatApi passes
 * the machine as the context of every entry, and the functions that need it get it back through
 * MachineOf. Two pairs of calls belong together: PauseGame with UnpauseGame, which switch the same
 * machine, character and music state, and ShowCombatDialog with HideCombatDialog, which push and
 * pop an input layer.
 */
#include "game/scriptedmodes/combat/CombatApi.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/TutorialDialogs.h"
#include "game/data/CharacterUpdater.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scripting/ScriptFunctionRegistry.h"
#include "game/scripting/ScriptLists.h"
#include "game/uilink/UiCommands.h"

#include <algorithm>

namespace {

// The cast from void* is valid only because RegisterCombatApi hands over a CombatStateMachine
// pointer. Registering one of these functions with a pointer to another type, even a base class,
// would break it without a compile error.
CombatStateMachine& MachineOf(void* context) {
    return *static_cast<CombatStateMachine*>(context);
}

// Stands behind API names that have no work to do here, so that a script calling them still finds
// a registered function.
void DoNothing(ScriptArgs&, ScriptResult&, void*) {}

void AddMonster(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).AddMonster(args.GetText(0));
}

void RemoveMonster(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).RemoveMonster(args.GetText(0));
}

// The HUD command is posted before the enemies are spawned.
void ShowMonsterSelectionMenu(ScriptArgs&, ScriptResult&, void* context) {
    PostCommand(uicommand::SetHudCombatMode{true});
    MachineOf(context).SpawnEnemies();
}

void HideMonsterSelectionMenu(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).HideMonsterSelection();
}

void EnableStartFightButton(ScriptArgs&, ScriptResult&, void*) {
    ShowFightMenu();
    core::audio::AudioEvent("EVT_BATTLE_FIGHT_APPEAR").Post();
}

void DisableStartFightButton(ScriptArgs&, ScriptResult&, void*) {
    HideFightMenu();
}

void InitializeSkippedCombat(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).InitializeSkippedCombat();
}

void MoveMonstersToCombatSpots(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).MoveMonstersToCombatSpots();
}

void SetCameraToCombatCam(ScriptArgs&, ScriptResult&, void* context) {
    MachineOf(context).SetCameraToCombatCam();
}

// Any value other than 0 skips the preparation. Both script questions below go through this
// function, so their answers are always opposite.
bool DebugSkipsPreparation() {
    return ConstantsTable::GetInstance().Get(ConstantId::DebugSkipCombatPreparation).GetInt() != 0;
}

void AllMonstersAreAdded(ScriptArgs&, ScriptResult& result, void* context) {
    CombatStateMachine& machine = MachineOf(context);
    const auto& slots = machine.GetSlots();
    // A slot counts only when it has both the monster and its combat copy. With a fight count of 3
    // and a third monster still without its copy, 2 are filled and the answer is false.
    const auto filled = std::count_if(slots.begin(), slots.end(),
                                      [](const FightSlot& slot) { return slot.monster && slot.combatCopy; });
    result.AddBool(filled >= machine.GetFightCount());
}

void ShouldSkipCombatPreparation(ScriptArgs&, ScriptResult& result, void*) {
    result.AddBool(DebugSkipsPreparation());
}

void ShouldPerformCombatPreparation(ScriptArgs&, ScriptResult& result, void*) {
    result.AddBool(!DebugSkipsPreparation());
}

// Each of the first fightCount monsters, an empty object where there is none.
void AddMonsters(ScriptResult& result, int32_t count, const std::vector<MonsterInstance*>& monsters) {
    // The script gets exactly count values: with a count of 3 and 2 monsters it gets both and then
    // an empty object, while a fourth monster would be left out.
    for (int32_t i = 0; i < count; ++i)
        result.AddExportable(size_t(i) < monsters.size() ? monsters[size_t(i)] : nullptr);
}

// Hands out the combat copies rather than the slots' own monsters. A slot without a copy adds a
// null in its place, so the monsters after it keep their positions.
void GetPlayerMonsters(ScriptArgs&, ScriptResult& result, void* context) {
    CombatStateMachine& machine = MachineOf(context);
    std::vector<MonsterInstance*> copies;
    for (const FightSlot& slot : machine.GetSlots())
        copies.push_back(slot.combatCopy.get());
    AddMonsters(result, machine.GetFightCount(), copies);
}

// The raw pointers are only borrowed; the machine's enemy list goes on owning the monsters.
void GetEnemyMonsters(ScriptArgs&, ScriptResult& result, void* context) {
    CombatStateMachine& machine = MachineOf(context);
    std::vector<MonsterInstance*> enemies;
    for (const auto& enemy : machine.GetEnemies())
        enemies.push_back(enemy.get());
    AddMonsters(result, machine.GetFightCount(), enemies);
}

void HideMenuButton(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ResetMenuButton{false});
}

void ShowMenuButtonApi(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ShowMenuButton{});
}

void SaveGameNow(ScriptArgs&, ScriptResult&, void*) {
    if (GameServices* game = GameServices::Get()) game->SaveGame(true, false);
}

// Null without an audio service, so callers must check before ducking the music.
MusicPlayer* Music(GameServices& game) {
    GameAudio* audio = game.GetGameAudio();
    return audio ? &audio->GetMusicPlayer() : nullptr;
}

void PauseGame(ScriptArgs& args, ScriptResult&, void* context) {
    CombatStateMachine& machine = MachineOf(context);
    GameServices* game = GameServices::Get();
    // The argument is optional, and its kind is tested before its text is read. "hide" only holds
    // back the PauseCombat command; the machine, the characters and the music are paused either
    // way.
    const bool hide =
        args.Count() > 0 && args.Get(0).kind == ScriptValueKind::String && args.GetText(0) == "hide";
    if (!hide) PostCommand(uicommand::PauseCombat{});
    // Set ahead of the services check, so the machine pauses even when there are no game services.
    machine.SetPaused(true);
    if (!game) return;
    game->GetCharacterUpdater().SetPaused(true);
    if (MusicPlayer* music = Music(*game)) music->Duck();
}

// Reverses each step of PauseGame. The resume command is posted even if the pause was made with
// "hide".
void UnpauseGame(ScriptArgs&, ScriptResult&, void* context) {
    PostCommand(uicommand::ResumeCombat{});
    MachineOf(context).SetPaused(false);
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->GetCharacterUpdater().SetPaused(false);
    if (MusicPlayer* music = Music(*game)) music->Unduck();
}

void IsHardCurrencyStoreOpen(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool(MachineOf(context).IsHardCurrencyStoreOpen());
}

void UpdatePowerupCooldowns(ScriptArgs& args, ScriptResult&, void* context) {
    // A call without an argument passes 0 as the amount.
    MachineOf(context).UpdatePowerupCooldowns(args.Count() > 0 ? args.Get(0).AsNumber() : 0.0f);
}

// Counterpart of ShowCombatDialog: takes the dialog away and pops the input layer pushed with it,
// so touches reach the layer below again.
void HideCombatDialog(ScriptArgs&, ScriptResult&, void*) {
    HideStoryDialog();
    GameServices* game = GameServices::Get();
    if (GestureManager* gestures = game ? game->GetGestureManager() : nullptr) gestures->PopInputLayer();
}

// The encounter's picture with "_FULL" before its first ".tga".
std::string FullPicture(std::string picture) {
    // "boss.tga" becomes "boss_FULL.tga". The search is case-sensitive, and a name without ".tga"
    // comes back unchanged.
    const size_t extension = picture.find(".tga");
    if (extension != std::string::npos) picture.insert(extension, "_FULL");
    return picture;
}

// The mission's opening text and picture; every touch then ends in the machine until it is hidden.
void ShowCombatDialog(ScriptArgs&, ScriptResult&, void* context) {
    const MissionSelection::MissionPtr mission = MachineOf(context).GetSelectedMission();
    GameServices* game = GameServices::Get();
    // Leaves before anything is shown or pushed when no mission is selected or there are no game
    // services.
    if (!mission || !game) return;
    const LocalizationService* texts = game->GetLocalizationService();
    // The mission's kind picks the text table and its id the key: an encounter with id "E5" reads
    // "E5_OPEN" from "Encounter". Without a localization service the text is empty, but the
    // picture is still shown.
    const std::string table = mission->isEncounter ? "Encounter" : "StoryMode";
    const std::string text =
        texts ? texts->GetStringByTableName(table, mission->id + "_OPEN") : std::string();
    ShowStoryDialog(text, FullPicture(mission->encounterId));
    // The layer is a pointer to a receiver reached through the machine, so it must be popped by
    // HideCombatDialog while the machine still exists.
    if (GestureManager* gestures = game->GetGestureManager())
        gestures->PushInputLayer(&MachineOf(context).GetDialogInput());
}

} // namespace

// The names are the contract with the scripts: changing one here breaks the scripts that call it.
// The registry is given the bare machine pointer, so the machine has to stay alive for as long as
// a script can call these functions. A new function needs the same three parameters as the others
// and an entry here.
void RegisterCombatApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine) {
    functions.Register("API_AddMonster", AddMonster, machine);
    functions.Register("API_RemoveMonster", RemoveMonster, machine);
    functions.Register("API_ShowMonsterSelectionMenu", ShowMonsterSelectionMenu, machine);
    functions.Register("API_HideMonsterSelectionMenu", HideMonsterSelectionMenu, machine);
    functions.Register("API_ShowAbortDialog", DoNothing, machine);
    functions.Register("API_HideAbortDialog", DoNothing, machine);
    functions.Register("API_AllMonstersAreAdded", AllMonstersAreAdded, machine);
    functions.Register("API_EnableAddMonster", DoNothing, machine);
    functions.Register("API_DisableAddMonster", DoNothing, machine);
    functions.Register("API_EnableStartFightButton", EnableStartFightButton, machine);
    functions.Register("API_DisableStartFightButton", DisableStartFightButton, machine);
    functions.Register("API_DEBUG_ShouldSkipCombatPreparation", ShouldSkipCombatPreparation, machine);
    functions.Register("API_DEBUG_ShouldPerformCombatPreparation", ShouldPerformCombatPreparation, machine);
    functions.Register("API_DEBUG_InitializeSkippedCombat", InitializeSkippedCombat, machine);
    functions.Register("API_GetPlayerMonsters", GetPlayerMonsters, machine);
    functions.Register("API_GetEnemyMonsters", GetEnemyMonsters, machine);
    functions.Register("API_HideMenuButton", HideMenuButton, machine);
    functions.Register("API_ShowMenuButton", ShowMenuButtonApi, machine);
    functions.Register("API_MoveMonstersToCombatSpots", MoveMonstersToCombatSpots, machine);
    functions.Register("API_SetCameraToCombatCam", SetCameraToCombatCam, machine);
    functions.Register("API_SaveGame", SaveGameNow, machine);
    functions.Register("API_PauseGame", PauseGame, machine);
    functions.Register("API_UnpauseGame", UnpauseGame, machine);
    functions.Register("API_UpdatePowerupCooldowns", UpdatePowerupCooldowns, machine);
    functions.Register("API_HideConfirmRecoverDialog", DoNothing, machine);
    functions.Register("API_IsHardCurrencyStoreOpen", IsHardCurrencyStoreOpen, machine);
    functions.Register("API_ShowCombatDialog", ShowCombatDialog, machine);
    functions.Register("API_HideCombatDialog", HideCombatDialog, machine);
}
