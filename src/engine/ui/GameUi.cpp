/*
 * Gives menu code one null-checked way to the running game's services; each call asks GameServices
 * again, so nothing is cached here, and GetLocalizedText returns an empty string when there are no
 * texts.
 */
#include "engine/ui/GameUi.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"

Hud* GetGameHud() {
    GameServices* game = GameServices::Get();
    return game ? game->GetHud() : nullptr;
}

MenuManager* GetGameMenus() {
    GameServices* game = GameServices::Get();
    return game ? game->GetMenuManager() : nullptr;
}

const LocalizationService* GetGameTexts() {
    GameServices* game = GameServices::Get();
    return game ? game->GetLocalizationService() : nullptr;
}

std::string GetLocalizedText(uint32_t id) {
    const LocalizationService* texts = GetGameTexts();
    return texts ? texts->GetString(id) : std::string();
}
