#pragma once

#include <cstdint>
#include <string>

// The player's account on the community service, and what the game hands its adapter in the social
// library. The password is handed on, never logged.
struct CommunityAccount {
    std::string user;
    std::string password;
};

// The portal's stored log-in when it holds both parts; else the settings FABLEMOOR_COMMUNITY_USER and
// FABLEMOOR_COMMUNITY_PASSWORD (unset by default: no account).
CommunityAccount ReadCommunityAccount();

// Gives the community adapter the account it logs in with; the facade's log-in follows.
void HandCommunityAccount(const CommunityAccount& account);

// An earned achievement's trophy, reported to the community service (its portal, and its server
// when logged in).
void ReportCommunityTrophy(int32_t trophy);
