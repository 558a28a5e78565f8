#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A friend or neighbour of the player on one social provider.
class Friend {
public:
    static constexpr int32_t kNoFriendsMenuIndex = -1;
    static constexpr int32_t kNoNeighboursMenuIndex = 0;

    Friend(std::string uid, uint32_t provider) : uid_(std::move(uid)), provider_(provider) {}

    const std::string& GetUid() const { return uid_; }
    uint32_t GetProvider() const { return provider_; }
    const std::string& GetIcon() const { return icon_; }
    void SetIcon(std::string icon) { icon_ = std::move(icon); }
    // The name the player gave, else the provider's name, else the uid.
    const std::string& GetDisplayName() const;
    // A built-in friend's name or the player's, else the provider's name.
    const std::string& GetName() const;
    void SetName(std::string name) { name_ = std::move(name); }
    void SetNameOverride(std::string name) { nameOverride_ = std::move(name); }
    // The two built-in friends (constants FirstBuiltInFriendId, SecondBuiltInFriendId).
    bool IsNpc() const;
    bool IsNeighbour() const { return neighbour_; }
    void SetNeighbour(bool neighbour) { neighbour_ = neighbour; }
    int32_t GetHearts() const { return hearts_; }
    void SetHearts(int32_t hearts) { hearts_ = hearts; }
    // The level value, one less than the level shown.
    int32_t GetLevel() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }
    // The card's place in the neighbours menu, and the entry's in the friends menu of a network.
    int32_t GetListIndex() const { return neighboursMenuIndex_; }
    void SetListIndex(int32_t index) { neighboursMenuIndex_ = index; }
    int32_t GetServiceIndex() const { return friendsMenuIndex_; }
    void SetServiceIndex(int32_t index) { friendsMenuIndex_ = index; }

    // The friend's island as shared with friends: a save archive in its memory form (empty until it
    // is known).
    std::vector<uint8_t> island;

private:
    std::string uid_;
    uint32_t provider_;
    std::string icon_;
    std::string name_;
    std::string nameOverride_;
    bool neighbour_ = false;
    int32_t hearts_ = 0;
    int32_t level_ = 0;
    int32_t friendsMenuIndex_ = kNoFriendsMenuIndex;
    int32_t neighboursMenuIndex_ = kNoNeighboursMenuIndex;
};

// The friend's online identity: provider name, ":" and uid.
std::string GetFriendKey(const Friend& entry);
