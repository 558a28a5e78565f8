/*
 * Skips the current loading step, then requests the pack for the language index the options hold
 * at that moment.
 */
#include "engine/ui/LoadingNatives.h"

#include "core/options/GameOptions.h"
#include "core/services/GameServices.h"
#include "engine/pack/PackManager.h"

void NativeSkipNextLoadingStep() {
    GameServices* game = GameServices::Get();
    if (!game) return;
    game->SkipLoadingStep();
    game->GetPackManager().RequestLanguagePack(game->GetOptions().languageIndex);
}
