#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class SaveArchive;

// The player's friends and neighbours and the social providers the player is logged in to.
class FriendManager {
public:
    struct Friend {
        std::string id;
        // The friend's island as shared with friends: a save archive in its memory form (empty until
        // it is known).
        std::vector<uint8_t> island;
        bool neighbour = false;

        const std::string& GetUid() const { return id; }
        bool IsNeighbour() const { return neighbour; }
        // One of the two built-in neighbours (constants 463 and 466).
        bool IsNpc() const;
    };

    // The provider bit of the community portal.
    static constexpr int32_t kCommunityProvider = 2;

    bool IsLoggedIn(int32_t mask, int32_t kind) const { return (loggedInMask_ & mask) != 0 && kind >= 0; }
    // Opens the community portal; false, with a line in the log, when there is none to open.
    bool OpenOnlinePortal();
    // Per frame: once the portal has closed, the portal's log-in (or its absence) becomes the
    // community provider's.
    void Update();
    const std::string& GetPortalUserName() const { return portalUser_; }
    const Friend* GetFriend(const std::string& id) const;
    // The friends flagged as neighbours, in the order they were added, without the one left out.
    std::vector<const Friend*> GetNeighbours(const Friend* leftOut = nullptr) const;
    // Friends already known keep their place, so a visited friend stays valid.
    void AddFriend(Friend entry) { friends_.push_back(std::move(entry)); }
    void SetVisitedFriend(const Friend* visited) { visited_ = visited; }
    const Friend* GetVisitedFriend() const { return visited_; }
    // Fills the archive with the friend's island; false without a friend or island, or when the island
    // does not read (as far as it read, it stays in the archive).
    bool LoadFriendIsland(const Friend* visited, SaveArchive& archive) const;

private:
    std::deque<Friend> friends_;
    const Friend* visited_ = nullptr;
    int32_t loggedInMask_ = 0;
    std::string portalUser_;
};
