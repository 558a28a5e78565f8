/*
 * Forwards currency changes to the accounts of the current profile, which is looked up again on
 * each call, so no pointer is kept between calls. The ad rewards go through AddHardCurrency and
 * share its profile check.
 */
#include "game/economy/CurrencyWrappers.h"

#include "engine/gameLoader/TrackingEvents.h"
#include "game/economy/PlayerProfile.h"

namespace {

constexpr int32_t kRewardedVideoCrystals = 1;
constexpr int32_t kRewardedVideoReward = 0;

} // namespace

void AddSoftCurrency(int32_t amount) {
    if (game::player::PlayerProfile* profile = game::player::CurrentProfile())
        profile->softAccount.Add(amount, false);
}

void AddHardCurrency(int32_t amount) {
    if (game::player::PlayerProfile* profile = game::player::CurrentProfile())
        profile->hardAccount.Add(amount, false);
}

bool SpendHardCurrency(int32_t amount) {
    game::player::PlayerProfile* profile = game::player::CurrentProfile();
    return profile && profile->hardAccount.Spend(amount);
}

void CreditAdNetworkBalance(int32_t amount) {
    AddHardCurrency(amount);
}

void GrantRewardedVideoCrystal() {
    AddHardCurrency(kRewardedVideoCrystals);
    // Uses the same constant as the credit above, so the tracked and credited amounts agree.
    TrackingEvents::TrackFreeCashReward(kRewardedVideoReward, kRewardedVideoCrystals);
}
