/*
 * Gives free functions that look up the game and its current state afresh on each call and keep
 * neither. Two lookups decide how far a switch reaches: homeIslandMode() checks the state's kind
 * first, worldState() does not. Where the game, the state or the mode is absent, a setter does
 * nothing and a query returns 0 or false.
 */
#include "game/ui/common/GameStateGlue.h"

#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/CareMode.h"
#include "game/modes/GameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/modes/VisitIslandMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/social/DialogQueue.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/shop/ShopMenus.h"

namespace {

GameMode* currentState() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGameMode() : nullptr;
}

// The world state when it is the home island; null during a visit.
HomeIslandControls* homeIslandMode() {
    // The kind is tested before the conversion, so the switches built on this leave any other
    // state untouched.
    GameMode* state = currentState();
    return state && state->GetKind() == kHomeIslandState ? HomeIslandControlsOf(state) : nullptr;
}

// The world state whatever its kind, for the switches that do not ask it; only the home island has
// the modes they reach.
HomeIslandControls* worldState() {
    return HomeIslandControlsOf(currentState());
}

} // namespace

void SetWorldSwitchCareA(bool on) {
    if (HomeIslandControls* home = homeIslandMode()) home->SetZoomModeEnabled(on);
}

void SetWorldSwitchCareEdit(bool on) {
    if (HomeIslandControls* home = homeIslandMode()) home->SetIslandLandPurchaseEnabled(on);
}

void SetWorldSwitchCareB(bool on) {
    if (HomeIslandControls* home = homeIslandMode()) home->SetIslandLotteryEnabled(on);
}

// Goes through worldState(), unlike the care switches, so the state's kind is not checked here.
void SetWorldSwitchEdit(bool on) {
    if (HomeIslandControls* world = worldState()) world->SetItemEditingEnabled(on);
}

void AllowMonstersToBeMoved(bool allowed) {
    if (HomeIslandControls* home = homeIslandMode()) home->SetWorldInteractionEnabled(allowed);
}

void SetWorldStateSwitch(bool on) {
    if (HomeIslandControls* world = worldState()) world->SetProductionEnabled(on);
}

int32_t CountCareMonstersInStateTwo() {
    GameMode* state = currentState();
    const int32_t kind = state ? state->GetKind() : -1;
    // The kinds are compared as one unbroken range, so their order in the enum matters: a kind
    // added between these two would pass as well.
    if (kind < kHomeIslandState || kind > kRandomVisitState) return 0;
    const WorldInteractionMode* care = nullptr;
    // The home island is tried first, then a visit; a state that is neither leaves care null and
    // counts 0.
    if (auto* world = HomeIslandControlsOf(state))
        care = world->GetCareMode();
    else if (auto* visit = dynamic_cast<VisitGameMode*>(state))
        care = visit->GetIslandView();
    return care ? care->CountMonsters() : 0;
}

void ClearLocateMarkers() {
    HomeIslandControls* home = homeIslandMode();
    if (CareMode* care = home ? home->GetCareMode() : nullptr) care->ClearLocateMarkers();
}

void AddLocateMarker(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    HomeIslandControls* home = homeIslandMode();
    if (CareMode* care = home ? home->GetCareMode() : nullptr) care->AddLocateMarker(node);
}

void ClearLocateAndShopHighlights() {
    // This step works on the home island only, while the two highlight calls below run in any
    // state.
    ClearLocateMarkers();
    RemoveAllShopHighlights();
    UnhighlightBottomBarButtons();
}

void ShowNextQueuedPopup() {
    if (GameServices* game = GameServices::Get()) game->GetDialogQueue().ShowNext();
}

void AddPlayerXp(int32_t amount) {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    // A negative amount would wrap to a huge gain.
    if (profile && amount > 0) profile->AddXp(uint32_t(amount));
}

int32_t GetUnclaimedRewardCount() {
    GameMode* state = currentState();
    return state ? int32_t(state->GetPickups().GetWaitingCount()) : 0;
}

bool IsCombatRunning() {
    GameMode* state = currentState();
    // dynamic_cast gives null for a null pointer too, so no active mode and a mode other than
    // combat end the same way.
    auto* combat = state ? dynamic_cast<CombatMode*>(state->GetActiveInteractionMode()) : nullptr;
    if (!combat) return false;
    if (combat->IsCombatInProgress()) return true;
    // Asking has a side effect: whoever calls this just for the answer, before the combat runs,
    // also leaves the pause request set.
    combat->pendingPause = true;
    return false;
}

std::string IntToString(int32_t value) {
    return std::to_string(value);
}

void RestartGame() {
    if (GameServices* game = GameServices::Get()) game->RequestReset();
}

void RestartWithDevelopmentSave() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    // The reload has to be requested besides the reset, which alone is the plain restart of
    // RestartGame.
    game->RequestReloadItemsBuildings();
    game->RequestReset();
}

void RequestGameReset() {
    // Despite the function's name this requests the wipe and not RequestReset; exchanged with
    // RestartGame, a mere restart would cost the player the local save.
    if (GameServices* game = GameServices::Get()) game->RequestWipe();
}
