#include "game/economy/CurrencyWrappers.h"

#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/PlayerProfile.h"

namespace {

constexpr int32_t kRewardedVideoCrystals = 1;
constexpr int32_t kRewardedVideoReward = 0;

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

void GrantRewardedVideoCrystal() {
    AddHardCurrency(kRewardedVideoCrystals);
    TrackingEvents::TrackFreeCashReward(kRewardedVideoReward, kRewardedVideoCrystals);
}
