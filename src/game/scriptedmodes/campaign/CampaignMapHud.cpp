#include "game/scriptedmodes/campaign/CampaignMapHud.h"
#include "game/uilink/UiCommands.h"

#include "engine/ui/GameUi.h"
#include "engine/ui/MenuManager.h"
#include "plume/fx/FlashFX.h"

namespace {

constexpr char kCombatSummary[] = "menu_combatSummary";

// The mission card of the menu movie; empty without the movie.
plume::CharacterHandle CombatSummary() {
    MenuManager* menus = GetGameMenus();
    plume::FlashFX* movie = menus ? menus->GetMovie() : nullptr;
    return movie ? movie->find(kCombatSummary) : plume::CharacterHandle();
}

} // namespace

// The card fills itself with the selected mission, then waits its turn behind any dialog up.
void ShowCombatSummary() {
    plume::CharacterHandle card = CombatSummary();
    if (!card.isValid()) return;
    card.invokeMethod("onPopulate");
    PostCommand(uicommand::OpenQueuedDialog{card, "", kCombatSummary});
}

void CloseCombatSummary() {
    plume::CharacterHandle card = CombatSummary();
    if (card.isValid()) PostCommand(uicommand::CloseQueuedDialog{card, "", kCombatSummary, ""});
}
