#include "core/game/GameLanguage.h"

#include "core/game/Game.h"
#include "engine/ui/Hud.h"

bool GameLanguageHost::IsLanguageAvailable(int32_t language) {
    return game_.GetPackManager().RequestLanguagePack(language);
}

void GameLanguageHost::ShowLanguagePackPrompt() {
    // The prompt waits for the end of loading; the language checker offers the pack then.
    if (game_.IsLoaded()) game_.GetPackPrompts().Show(PackPrompts::NOT_AVAILABLE);
}

void GameLanguageHost::StoreLanguage(int32_t language) {
    game_.GetOptions().languageIndex = language;
}

void GameLanguageHost::RefreshHudStrings() {
    if (Hud* hud = game_.GetHud()) hud->RefreshStrings();
}
