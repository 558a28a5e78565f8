#pragma once

#include <cstdint>
#include <string>

// One user of a Twitter user-information answer.
struct TwitterLocalFriendInfo {
    std::string id;
    std::string name;
    std::string picture;
    int32_t friendCount = 0;
};
