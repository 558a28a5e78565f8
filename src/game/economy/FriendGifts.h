#pragma once

#include <cstdint>
#include <string>

// The gifts friends and neighbours can send, as the social screens draw them.
class FriendGifts {
public:
    struct Gift {
        std::string name; // empty: no gift
        int32_t count = 0;
    };

    // Index -1 draws by weight; another index takes that entry, or the first past the end. An empty
    // table gives no gift.
    virtual Gift Pick(int32_t index) const = 0;

protected:
    ~FriendGifts() = default;
};
