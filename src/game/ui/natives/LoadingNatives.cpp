/*
 * Moves the loading sequence on by one step and then requests the current language's pack.
 */
#include "game/ui/natives/LoadingNatives.h"

#include "core/game/Game.h"

void NativeSkipNextLoadingStep() {
    Game* game = Game::GetInstance();
    if (!game) return;
    game->SkipLoadingStep();
    game->GetPackManager().RequestLanguagePack(game->GetOptions().languageIndex);
}
