#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct GameKitError;
struct GameKitPlayer;
} // namespace platform

// The platform side of Game Center: it owns the local player, starts the GameKit calls and, in the
// main run loop's turn, writes their answers into the request that started them. Request id 0 names
// no request (the authentication started at creation).
class GameCenterTWSocialLib {
public:
    // The process-wide bridge, null before the first is made. Making one replaces it.
    static GameCenterTWSocialLib* instance();
    static GameCenterTWSocialLib* create();

    void authenticateLocalPlayer(uint64_t requestId);
    void gameCenterTWSocialLib_getUid(uint64_t requestId);
    void gameCenterTWSocialLib_getName(uint64_t requestId);
    bool gameCenterTWSocialLib_isLoggedIn() const;
    void gameCenterTWSocialLib_getFriends(uint64_t requestId);
    void gameCenterTWSocialLib_getUserData(uint64_t requestId, const std::vector<std::string>& ids);
    // Achievements are not reported to Game Center.
    void gameCenterTWSocialLib_gotAchievement(int) {}

    // The completions, on the main thread.
    void onAuthenticateHandler(uint64_t requestId, const std::optional<platform::GameKitError>& error);
    void onGetFriendsDataLoad(uint64_t requestId, const std::optional<std::vector<std::string>>& friendIds,
                              const std::optional<platform::GameKitError>& error);
    void onGetUserDataLoad(uint64_t requestId,
                           const std::optional<std::vector<platform::GameKitPlayer>>& players,
                           const std::optional<platform::GameKitError>& error);

private:
    GameCenterTWSocialLib() = default;
};
