/*
 * Reads the language index afresh on each call, so an options change shows at once; without game
 * services the index is kNoLanguage.
 */
#include "core/localization/CurrentLanguage.h"

#include "core/localization/Languages.h"
#include "core/options/GameOptions.h"
#include "core/services/GameServices.h"

int32_t GetCurrentLanguage() {
    GameServices* game = GameServices::Get();
    return game ? game->GetOptions().languageIndex : GameOptions::kNoLanguage;
}

std::string GetCurrentLanguageCode() {
    return LanguageCode(GetCurrentLanguage());
}

std::string GetCurrentLanguageFileCode() {
    return LanguageFileCode(GetCurrentLanguage());
}
