#include "game/social/FriendManager.h"

const FriendManager::Friend* FriendManager::GetFriend(const std::string& id) const {
    for (const Friend& entry : friends_)
        if (entry.id == id) return &entry;
    return nullptr;
}
