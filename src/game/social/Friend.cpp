/*
 * Picks the name to show for a friend and tells built-in friends by their uid.
 */
#include "game/social/Friend.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/FriendProviders.h"

const std::string& Friend::GetDisplayName() const {
    if (!nameOverride_.empty()) return nameOverride_;
    return name_.empty() ? uid_ : name_;
}

const std::string& Friend::GetName() const {
    // Unlike the display name this does not fall back to the uid, so it can be empty.
    return nameOverride_.empty() ? name_ : nameOverride_;
}

bool Friend::IsNpc() const {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    // The empty check keeps a friend without a uid from matching an empty constant.
    return !uid_.empty() && (uid_ == constants.Get(ConstantId::FirstBuiltInFriendId).GetString() ||
                             uid_ == constants.Get(ConstantId::SecondBuiltInFriendId).GetString());
}

std::string GetFriendKey(const Friend& entry) {
    return MakeUserKey(entry.GetProvider(), entry.GetUid());
}
