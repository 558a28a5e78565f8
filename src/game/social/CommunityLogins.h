#pragma once

#include "game/social/SocialConnection.h"

class SocialNetworks;

// The game's log-ins while its social networks run: the community provider's, with the player's
// community account, on the social library's community network and on the services platform (whose
// answer ends the log-in). The other providers have no log-in here.
class CommunityLogins : public SocialConnection::Service {
public:
    explicit CommunityLogins(SocialNetworks& networks) : networks_(networks) {}

    bool StartLogin(uint32_t providers, int32_t kind) override;
    void Logout(uint32_t providers) override;

private:
    SocialNetworks& networks_;
};
