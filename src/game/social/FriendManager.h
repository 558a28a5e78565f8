#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The player's friends and neighbours and the social providers the player is logged in to.
class FriendManager {
public:
    struct Friend {
        std::string id;
    };

    bool IsLoggedIn(int32_t mask, int32_t kind) const { return (loggedInMask_ & mask) != 0 && kind >= 0; }
    const Friend* GetFriend(const std::string& id) const;
    void SetVisitedFriend(const Friend* visited) { visited_ = visited; }
    const Friend* GetVisitedFriend() const { return visited_; }

private:
    std::vector<Friend> friends_;
    const Friend* visited_ = nullptr;
    int32_t loggedInMask_ = 0;
};
