#pragma once

#include <cstdint>

// The names of the last friend-list answer and their packed form: per name two bytes of its length,
// high byte first, then its bytes; at most kPackedNames names are packed.
struct _TWLIVETWSOCIALLIB_FRIEND_LIST {
    static constexpr int kPackedNames = 20;

    _TWLIVETWSOCIALLIB_FRIEND_LIST() = default;
    _TWLIVETWSOCIALLIB_FRIEND_LIST(const _TWLIVETWSOCIALLIB_FRIEND_LIST&) = delete;
    _TWLIVETWSOCIALLIB_FRIEND_LIST& operator=(const _TWLIVETWSOCIALLIB_FRIEND_LIST&) = delete;
    ~_TWLIVETWSOCIALLIB_FRIEND_LIST() { Reset(0); }

    void Reset(int newCapacity);
    // The stored copy, or null when the list is full or no name is given.
    const char* SetFriendName(const char* name);
    void PackFriendList();

    int32_t capacity = 0;
    int32_t count = 0;
    char** names = nullptr;
    unsigned char* packed = nullptr;
    int32_t packedLength = 0;
};
