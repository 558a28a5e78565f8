/*
 * Answers whether the screen may turn and what a shop entry is called, and folds the mini shop,
 * falling back to a default when an object on the way is null.
 */
#include "engine/ui/MenuQueries.h"

#include "core/game/Game.h"
#include "core/localization/LocalizationService.h"
#include "engine/ui/Hud.h"
#include "game/modes/GameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"

bool CanRotateScreen() {
    Game* game = Game::GetInstance();
    if (!game || game->IsRunningOnIPad()) return true;
    GameMode* mode = game->GetGameMode();
    // Any interaction mode other than a CombatMode, or none at all, leaves the screen free to
    // turn.
    auto* combat = mode ? dynamic_cast<CombatMode*>(mode->GetActiveInteractionMode()) : nullptr;
    if (!combat) return true;
    if (combat->IsCombatInProgress()) return combat->interfaceHidden;
    // Asking has a side effect here: the combat keeps the flag although the answer is yes.
    combat->pendingPause = true;
    return true;
}

// The HUD's movie is not there to show the dialog.
bool IsLevelUpDialogPlayerShown() {
    return false;
}

std::string GetShopItemName(const std::string& id) {
    const Game* game = Game::GetInstance();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetStringByTableName("ShopItems", id) : std::string();
}

void CollapseMiniShop() {
    static const char kMiniShop[] = "monster_info.monsterBar.miniShop";
    Game* game = Game::GetInstance();
    Hud* hud = game ? game->GetHud() : nullptr;
    if (!hud) return;
    hud->SetClipEnabled(kMiniShop, false);
    hud->CallMethod(kMiniShop, "collapse", {});
}
