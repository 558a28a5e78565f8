#include "game/scriptedmodes/campaign/CampaignMapHud.h"

#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"

namespace {

constexpr char kCombatSummary[] = "menu_combatSummary";

MenuManager* Menus() {
    GameServices* game = GameServices::Get();
    return game ? game->GetMenuManager() : nullptr;
}

} // namespace

void ShowCombatSummary() {
    MenuManager* menus = Menus();
    if (menus && menus->GetMenuIndexInStack(kCombatSummary) < 0) menus->PushMenu(kCombatSummary);
}

void CloseCombatSummary() {
    MenuManager* menus = Menus();
    if (menus && menus->GetMenuIndexInStack(kCombatSummary) >= 0) menus->PopMenu(kCombatSummary);
}
