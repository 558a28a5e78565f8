/*
 * Logs the community provider in on two sides: the social library's network at once, and the
 * platform as soon as online services are ready. The platform's outcome, or the failure to get
 * that far, ends the log-in through the shared connection.
 */
#include "game/social/CommunityLogins.h"

#include "core/services/GameServices.h"
#include "engine/ui/FriendProviders.h"
#include "game/social/CommunityAccount.h"
#include "game/social/FriendManager.h"
#include "game/social/OnlineServices.h"
#include "game/social/SocialNetworks.h"
#include "online/nexa/Nexa.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "twf/log/Log.h"

#include <memory>

namespace {

// What a log-in on the platform hands its answer: the user and the connection it finishes.
struct PlatformLogin {
    std::string user;
    std::shared_ptr<SocialConnection> connection;
};

// The platform's answer, from its thread: the user name and then the outcome reach the frame's.
void onLoggedIn(int32_t, std::string*, int32_t result, void* userData) {
    // Takes ownership back from the raw pointer, so the request is freed on both the failing and
    // the succeeding path.
    std::unique_ptr<PlatformLogin> login(static_cast<PlatformLogin*>(userData));
    SocialConnection& connection = *login->connection;
    if (result != nexa::RESULT_OK) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Community log-in failed (%d)\n",
                  int(result));
        connection.FinishLogin(false, 0);
        return;
    }
    // The name is copied because the request is freed when this function returns, before the
    // posted work may run.
    connection.Post([name = login->user] {
        GameServices* game = GameServices::Get();
        if (FriendManager* friends = game ? game->GetFriendManager() : nullptr)
            friends->SetUserName(kCommunityProviderBit, name);
    });
    connection.FinishLogin(true, kCommunityProviderBit);
}

void logInOnPlatform(const CommunityAccount& account, const std::shared_ptr<SocialConnection>& connection) {
    auto* login = new PlatformLogin{account.user, connection};
    const int32_t started = nexa::Nexa::GetInstance()->Login(nexa::ACCOUNT_COMMUNITY, account.user,
                                                             account.password, true, &onLoggedIn, login);
    // A log-in that did not start is answered here with its error code, which frees the request
    // and finishes the connection.
    if (started != nexa::RESULT_OK) onLoggedIn(0, nullptr, started, login);
}

} // namespace

bool CommunityLogins::StartLogin(uint32_t providers, int32_t) {
    if ((providers & kCommunityProviderBit) == 0) return false;
    const CommunityAccount account = ReadCommunityAccount();
    if (account.user.empty() || account.password.empty()) return false;
    networks_.LogIn(CLIENT_SNS_TWLIVE);
    // Both callbacks hold the connection rather than this object, so they can run after it has
    // gone. Exactly one provider bit matters here; other bits in the mask are ignored.
    WhenOnlineServicesReady([account, connection = connection_] { logInOnPlatform(account, connection); },
                            [connection = connection_] { connection->FinishLogin(false, 0); });
    return true;
}

void CommunityLogins::Logout(uint32_t providers) {
    if ((providers & kCommunityProviderBit) == 0) return;
    networks_.LogOut(CLIENT_SNS_TWLIVE);
    if (nexa::Nexa::IsInitialized()) nexa::Nexa::GetInstance()->Logout(nexa::ACCOUNT_COMMUNITY);
}
