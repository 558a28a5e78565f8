#include "game/economy/CurrencyWrappers.h"

#include "core/services/GameServices.h"
#include "game/economy/PlayerProfile.h"

namespace {

game::player::PlayerProfile* currentProfile() {
    GameServices* game = GameServices::Get();
    return game ? game->GetPlayerProfile() : nullptr;
}

} // namespace

void AddSoftCurrency(int32_t amount) {
    if (game::player::PlayerProfile* profile = currentProfile()) profile->softAccount.Add(amount, false);
}

void AddHardCurrency(int32_t amount) {
    if (game::player::PlayerProfile* profile = currentProfile()) profile->hardAccount.Add(amount, false);
}

bool SpendHardCurrency(int32_t amount) {
    game::player::PlayerProfile* profile = currentProfile();
    return profile && profile->hardAccount.Spend(amount);
}

void CreditAdNetworkBalance(int32_t amount) {
    AddHardCurrency(amount);
}
