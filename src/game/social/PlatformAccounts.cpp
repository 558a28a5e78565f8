/*
 * Translates a social provider's bit into the platform's account type by looking it up in a small
 * table.
 */
#include "game/social/PlatformAccounts.h"

#include "engine/ui/FriendProviders.h"
#include "online/nexa/Nexa.h"

#include <utility>

namespace {

constexpr int32_t kFacebookAccount = 0;
constexpr int32_t kNoAccount = -1;
constexpr std::pair<uint32_t, int32_t> kProviderAccounts[] = {
    {kFacebookProviderBit, kFacebookAccount}, {kCommunityProviderBit, nexa::ACCOUNT_COMMUNITY}};

} // namespace

int32_t PlatformAccountOf(uint32_t provider) {
    // The whole value must be equal, so a mask that combines both bits finds no row and gives -1.
    for (const auto& known : kProviderAccounts)
        if (known.first == provider) return known.second;
    return kNoAccount;
}
