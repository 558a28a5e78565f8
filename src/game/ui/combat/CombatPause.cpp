/*
 * Pauses and resumes a running battle and opens the campaign map from the HUD. Both pause
 * directions go through setPaused, which keeps the HUD's combat menu, the combat machine, the
 * character updater and the overlay on the menu stack in step. Opening the map makes all its
 * refusals first and changes state only after them.
 */
#include "game/ui/combat/CombatPause.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ModeId.h"
#include "game/goals/GoalScreens.h"
#include "game/modes/GameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/hud/LotteryHud.h"
#include "plume/fx/FlashFX.h"

namespace {

constexpr char kCombatMenu[] = "combatMenu";
constexpr char kPauseOverlay[] = "menu_combatMode";
constexpr char kCombatSummary[] = "menu_combatSummary";

CombatMode* activeCombat(GameServices& game) {
    GameMode* mode = game.GetGameMode();
    // The cast gives null for any other interaction mode, and for a null pointer too, so no active
    // mode reads as no combat.
    return mode ? dynamic_cast<CombatMode*>(mode->GetActiveInteractionMode()) : nullptr;
}

void setPaused(bool paused) {
    GameServices* game = GameServices::Get();
    CombatMode* combat = game ? activeCombat(*game) : nullptr;
    if (!combat) return;
    if (Hud* hud = game->GetHud()) hud->CallMethod(kCombatMenu, paused ? "onPause" : "onPlay", {});
    combat->GetMachine().SetPaused(paused);
    game->GetCharacterUpdater().SetPaused(paused);
    MenuManager* menus = game->GetMenuManager();
    if (!menus) return;
    // The overlay is pushed only when its stack index is below 0, that is, when it is not there
    // yet. The single pop on resuming therefore suffices after repeated pauses.
    if (!paused)
        menus->PopMenu(kPauseOverlay);
    else if (menus->GetMenuIndexInStack(kPauseOverlay) < 0)
        menus->PushMenu(kPauseOverlay);
}

} // namespace

void PauseCombat() {
    setPaused(true);
}

void ResumeCombat() {
    setPaused(false);
}

bool OpenCampaignMapFromHud() {
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    if (!menus || menus->GetNumMenusInStack() > 0) return false;
    plume::FlashFX* movie = menus->GetMovie();
    if (movie && movie->getRootHandle().getMember("_singleLoad").toBool()) return false;
    // Sent only once both refusals are passed, so a refused call does not count as opening the
    // map.
    RequirementEvent(kCampaignMapOpenedRequirement).Send();
    HomeIslandControls* world = HomeIslandControlsOf(game->GetGameMode());
    // The lottery is left before the HUD turns to the map, whose bar it would set back to the island's.
    if (world && world->GetCurrentModeId() == kLotteryMode) EndLotteryVisit();
    goalscreens::SetHudMapMode();
    if (world) world->ChangeMode(kCampaignMapMode);
    if (movie) movie->find(kCombatSummary).setMember("play_sound", plume::ASValue(false));
    return true;
}
