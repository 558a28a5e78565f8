/*
 * Fills the debug menu's object in a single call. Most entries are fixed labels; the version is
 * read from its file, and two flags are worked out from the interaction mode active at that
 * moment. The menu therefore shows the state at the time of the call and has to ask again after a
 * mode change.
 */
#include "game/ui/natives/DebugNatives.h"

#include "core/services/GameServices.h"
#include "engine/ui/MovieRecord.h"
#include "game/modes/GameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/GameGlueHelpers.h"
#include "game/ui/natives/NativeConventions.h"

namespace {

constexpr int32_t kZoomMode = 2;
constexpr int32_t kCombatMode = 4;

// The current gameplay state's interaction mode when it has that id, else null.
InteractionMode* activeMode(int32_t id) {
    GameServices* game = GameServices::Get();
    GameMode* state = game ? game->GetGameMode() : nullptr;
    // Comparing the id first means a caller gets a mode only when it is the one asked for. A
    // missing game, a missing state and a different mode all give null.
    return state && state->GetActiveInteractionModeId() == id ? state->GetActiveInteractionMode() : nullptr;
}

bool combatInProgress() {
    // A dynamic_cast of null is null, so being outside combat needs no check of its own. Combat
    // mode alone is not enough: the fight must also be in progress.
    auto* combat = dynamic_cast<CombatMode*>(activeMode(kCombatMode));
    return combat && combat->IsCombatInProgress();
}

} // namespace

void NativeGetDebugInfo(const plume::FunctionCall& call) {
    MovieRecord menu;
    menu.Set("debugTitle", "Horrible Debug Menu")
        .Set("version", ReadVersionFile())
        .Set("skipTuto", "Skip Tutorial")
        .Set("giveHardCurrency", "Give Crystals (10000)")
        .Set("giveFriendCurrency", "Give Friendstones (10000)")
        .Set("giveSoftCurrency", "Give Gold (10000)")
        .Set("leakMemory", "Leak Memory")
        .Set("playerLevelUp", "Player Level Up")
        .Set("unlockMission", "Unlock Mission")
        .Set("unlockAllMissions", "Unlock All Missions")
        .Set("normalAcceleration", "1x")
        .Set("firstAcceleration", "1m/s")
        .Set("secondAcceleration", "1h/s")
        .Set("thirdAcceleration", "+1h")
        .Set("fourthAcceleration", "+6h")
        .Set("showMonsterLevelUp", activeMode(kZoomMode) != nullptr)
        .Set("monsterLevelUp", "Level Up Monster")
        .Set("monsterLevel", "Current : 1")
        .Set("inCombat", combatInProgress())
        .Set("winCombat", "Win the combat")
        .Set("loseCombat", "Lose the combat")
        .Set("resetGame", "Reset the game")
        .Set("restartGame", "Restart the game")
        .Set("resetGameWithSave", "buildings_monsters")
        .Set("winSpecialLottery", "Win the elusive lottery");
    SetResultObject(call, menu);
}
