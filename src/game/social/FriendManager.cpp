#include "game/social/FriendManager.h"

#include "core/constants/ConstantsTable.h"
#include "engine/save/SaveArchive.h"
#include "game/social/TWLivePortal.h"
#include "twf/log/Log.h"

const FriendManager::Friend* FriendManager::GetFriend(const std::string& id) const {
    for (const Friend& entry : friends_)
        if (entry.id == id) return &entry;
    return nullptr;
}

bool FriendManager::Friend::IsNpc() const {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    return id == constants.Get(ConstantId::FirstBuiltInFriendId).GetString() ||
           id == constants.Get(ConstantId::SecondBuiltInFriendId).GetString();
}

std::vector<const FriendManager::Friend*> FriendManager::GetNeighbours(const Friend* leftOut) const {
    std::vector<const Friend*> neighbours;
    for (const Friend& entry : friends_)
        if (entry.neighbour && &entry != leftOut) neighbours.push_back(&entry);
    return neighbours;
}

bool FriendManager::LoadFriendIsland(const Friend* visited, SaveArchive& archive) const {
    if (!visited || visited->island.empty()) return false;
    return archive.LoadFromMemory(visited->island.data(), uint32_t(visited->island.size()));
}

bool FriendManager::OpenOnlinePortal() {
    if (OpenTWLivePortal()) return true;
    twf::log(twf::kStandardOutput, twf::LogSeverity::Warning, "The community portal cannot be opened\n");
    return false;
}

void FriendManager::Update() {
    std::string user;
    if (!CloseTWLivePortal(user)) return;
    portalUser_ = user;
    if (user.empty())
        loggedInMask_ &= ~kCommunityProvider;
    else
        loggedInMask_ |= kCommunityProvider;
}
