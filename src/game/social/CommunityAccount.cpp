/*
 * Finds the player's community account and passes it, like earned trophies, to the social
 * library's single community adapter.
 */
#include "game/social/CommunityAccount.h"

#include "core/services/PortalHost.h"
#include "online/tw_social_lib/CSingleton.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"

#include <cstdlib>

namespace {

constexpr char kUserSetting[] = "FABLEMOOR_COMMUNITY_USER";
constexpr char kPasswordSetting[] = "FABLEMOOR_COMMUNITY_PASSWORD";

std::string setting(const char* name) {
    // getenv gives null for an unset name, which a std::string must not be built from.
    const char* value = std::getenv(name);
    return value ? value : "";
}

TWLiveTWSocialLib& adapter() {
    return *socialLib::CSingleton<TWLiveTWSocialLib>::getInstance();
}

} // namespace

CommunityAccount ReadCommunityAccount() {
    CommunityAccount account;
    if (PortalHost* host = PortalHost::Get()) host->GetTWLiveAccount(account.user, account.password);
    // One missing part replaces both, so a portal user is never paired with a password from the
    // settings.
    if (account.user.empty() || account.password.empty())
        account = CommunityAccount{setting(kUserSetting), setting(kPasswordSetting)};
    return account;
}

void HandCommunityAccount(const CommunityAccount& account) {
    adapter().setUserName(account.user);
    adapter().setPassword(account.password);
}

void ReportCommunityTrophy(int32_t trophy) {
    adapter().notifyTrophy(trophy);
}
