#pragma once

#include "game/social/SocialConnection.h"

#include <memory>

class SocialNetworks;

// The game's log-ins while its social networks run: the community provider's, with the player's
// community account, on the social library's community network and on the services platform (whose
// answer ends the log-in). The other providers have no log-in here. The platform's answers hold the
// connection they finish.
class CommunityLogins : public SocialConnection::Service {
public:
    CommunityLogins(SocialNetworks& networks, std::shared_ptr<SocialConnection> connection)
        : networks_(networks), connection_(std::move(connection)) {}

    bool StartLogin(uint32_t providers, int32_t kind) override;
    void Logout(uint32_t providers) override;

private:
    SocialNetworks& networks_;
    std::shared_ptr<SocialConnection> connection_;
};
