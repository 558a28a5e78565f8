#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <set>
#include <string>

// The arguments of a friends request: a mode and a list of ids. Mode 0 keeps the friends in the list,
// mode 1 those not in it, any other mode every friend.
struct SNSFriendFilter {
    static constexpr int kPlayingMode = 0;
    static constexpr int kNotPlayingMode = 1;
    static constexpr int kAllMode = 2;

    int mode = kAllMode;
    std::set<std::string> ids;

    bool keeps(const std::string& id) const;

    // Reads the count, the mode and the list from the start of the arguments; throws on a damaged stream.
    static SNSFriendFilter read(SNSRequestState& request);
    // Replaces the arguments by those that ask for every friend.
    static void writeAllFriends(SNSRequestState& request);
};
