#include "game/social/FriendManager.h"

#include "engine/save/SaveArchive.h"

const FriendManager::Friend* FriendManager::GetFriend(const std::string& id) const {
    for (const Friend& entry : friends_)
        if (entry.id == id) return &entry;
    return nullptr;
}

bool FriendManager::LoadFriendIsland(const Friend* visited, SaveArchive& archive) const {
    if (!visited || visited->island.empty()) return false;
    return archive.LoadFromMemory(visited->island.data(), uint32_t(visited->island.size()));
}
