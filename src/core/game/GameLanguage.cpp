/*
 * Answers the localization callbacks by passing them on to the Game's parts, which are fetched
 * anew at each call, so a HUD or menu manager that is null at that moment is skipped.
 */
#include "core/game/GameLanguage.h"

#include "core/game/Game.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/social/OffensiveWordFilter.h"
#include "lumora/io/IFileSystem.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/Player.h"

namespace {

void flushMovie(plume::FlashFX* movie) {
    // The caches are reached through the player's context, so a movie without a player is passed
    // over.
    if (movie && movie->getPlayer()) plume::flushGlyphCaches(movie->getPlayer()->getContext());
}

} // namespace

bool GameLanguageHost::IsLanguageAvailable(int32_t language) {
    return game_.GetPackManager().RequestLanguagePack(language);
}

void GameLanguageHost::ShowLanguagePackPrompt() {
    // The prompt waits for the end of loading; the language checker offers the pack then.
    if (game_.IsLoaded()) game_.GetPackPrompts().Show(PackPrompts::NOT_AVAILABLE);
}

void GameLanguageHost::StoreLanguage(int32_t language) {
    game_.GetOptions().languageIndex = language;
    // Names are checked against the words of the language shown.
    lumora::io::IFileSystem* files = game_.GetDeviceWrapper().GetFileSystem();
    // The index is already stored here: a missing file system or a failed load leaves the chosen
    // language in place and only skips the log line.
    if (files && offensiveWords_.Load(*files, language))
        Application::Log(("Offensive words: " + std::to_string(offensiveWords_.GetWords().size())).c_str());
}

void GameLanguageHost::RefreshHudStrings() {
    if (Hud* hud = game_.GetHud()) hud->RefreshStrings();
}

void GameLanguageHost::FlushGlyphCaches() {
    // HUD and menus are tested separately, so either is flushed when the other is absent.
    if (Hud* hud = game_.GetHud()) flushMovie(hud->GetMovie());
    if (MenuManager* menus = game_.GetMenuManager()) flushMovie(menus->GetMovie());
}
