/*
 * Answers questions about the current screen state by looking through GameServices to the active
 * interaction mode.
 */
#include "game/ui/MenuQueries.h"

#include "core/services/GameServices.h"
#include "game/modes/GameMode.h"
#include "game/scriptedmodes/combat/CombatMode.h"

// Not a pure query: asked during a combat that is not yet in progress, it also sets pendingPause.
// Missing services, mode or interaction mode all give true.
bool CanRotateScreen() {
    GameServices* game = GameServices::Get();
    if (!game || game->IsRunningOnIPad()) return true;
    GameMode* mode = game->GetGameMode();
    auto* combat = mode ? dynamic_cast<CombatMode*>(mode->GetActiveInteractionMode()) : nullptr;
    if (!combat) return true;
    if (combat->IsCombatInProgress()) return combat->interfaceHidden;
    combat->pendingPause = true;
    return true;
}

// The HUD's movie is not there to show the dialog.
bool IsLevelUpDialogPlayerShown() {
    return false;
}
