#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct GameKitError {
    std::string localizedDescription;
    std::map<std::string, std::string> userInfo;
};

struct GameKitPlayer {
    std::string playerID;
    std::string alias;
    bool isFriend = false;
};

using GameKitAuthenticationHandler = std::function<void(const std::optional<GameKitError>& error)>;
using GameKitFriendsHandler = std::function<void(const std::optional<std::vector<std::string>>& friendIds,
                                                 const std::optional<GameKitError>& error)>;
using GameKitPlayersHandler = std::function<void(const std::optional<std::vector<GameKitPlayer>>& players,
                                                 const std::optional<GameKitError>& error)>;

// The device's one local player. Completions run on a worker thread of the platform's choosing.
class GameKitLocalPlayer {
public:
    static GameKitLocalPlayer& localPlayer();
    bool isAuthenticated() const;
    std::string playerID() const;
    std::string alias() const;
    void authenticateWithCompletionHandler(GameKitAuthenticationHandler handler);
    void loadFriendsWithCompletionHandler(GameKitFriendsHandler handler);
};

// The records of the given players; unknown ids are left out.
void loadPlayersForIdentifiers(const std::vector<std::string>& ids, GameKitPlayersHandler handler);

// Whether the GameKit classes exist on this system.
bool isGameKitPresent();

// What the stand-in answers. A desktop has GameKit but no signed-in account. With
// `holdCompletions` the completions wait until deliverGameKitCompletions runs them (each on a worker
// thread); otherwise each runs on a worker thread at once.
struct GameKitScript {
    bool present = true;
    bool authenticates = false;
    std::optional<GameKitError> authenticationError =
        GameKitError{"No Game Center account on this device", {}};
    GameKitPlayer local = {"G:0", "Player", false};
    bool friendsArrive = true;
    std::vector<std::string> friendIds;
    std::optional<GameKitError> friendsError;
    bool playersArrive = true;
    std::vector<GameKitPlayer> players; // every player GameKit knows
    std::optional<GameKitError> playersError;
    bool holdCompletions = false;
};
void scriptGameKit(const GameKitScript& script);
void resetGameKit();
size_t heldGameKitCompletions();
// Runs up to `count` held completions, oldest first; answers how many ran.
size_t deliverGameKitCompletions(size_t count = static_cast<size_t>(-1));

} // namespace platform
