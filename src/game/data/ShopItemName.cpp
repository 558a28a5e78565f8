/*
 * Looks a shop item's name up in the running game's localization service, with an empty string
 * when the game or the service is missing.
 */
#include "game/data/ShopItemName.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"

std::string GetShopItemName(const std::string& id) {
    const GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetStringByTableName("ShopItems", id) : std::string();
}
