/*
 * Owns the heap copies of a list of names and builds one length-prefixed byte block from them.
 * Reset sets the capacity and must come before SetFriendName, since a capacity of zero takes no
 * names; PackFriendList then works on what is stored at that moment.
 */
#include "online/tw_social_lib/src/TWLive/TWLiveFriendList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLengthBytes = 2;
constexpr unsigned kLengthByteBits = 8;
constexpr unsigned kLengthByteMask = 0xFF;
// A name's length must fit its two length bytes.
constexpr size_t kLongestName = 0xFFFF;

} // namespace

void _TWLIVETWSOCIALLIB_FRIEND_LIST::Reset(int newCapacity) {
    if (names)
        for (int slot = 0; slot < capacity; ++slot)
            delete[] names[slot];
    delete[] names;
    names = nullptr;
    delete[] packed;
    packed = nullptr;
    packedLength = 0;
    count = 0;
    // Set last, because the loop above needs the old capacity to free the old slots.
    capacity = std::max(newCapacity, 0);
}

const char* _TWLIVETWSOCIALLIB_FRIEND_LIST::SetFriendName(const char* name) {
    // Zeroed slots let Reset delete unfilled ones without harm.
    if (capacity > 0 && !names) names = new char*[capacity]();
    if (count >= capacity || !name) return nullptr;
    const size_t length = std::min(std::strlen(name), kLongestName);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    delete[] names[count];
    names[count++] = copy;
    return copy;
}

void _TWLIVETWSOCIALLIB_FRIEND_LIST::PackFriendList() {
    delete[] packed;
    packed = nullptr;
    packedLength = 0;
    if (count == 0) return;
    const int packing = std::min(count, kPackedNames);
    size_t size = 0;
    for (int slot = 0; slot < packing; ++slot)
        size += kLengthBytes + std::strlen(names[slot]);
    packed = new unsigned char[size]();
    size_t at = 0;
    for (int slot = 0; slot < packing; ++slot) {
        const size_t length = std::strlen(names[slot]);
        // A length of 300 is written as 1 and 44. The sizing loop above must count the same names
        // and bytes as this one.
        packed[at++] = static_cast<unsigned char>((length >> kLengthByteBits) & kLengthByteMask);
        packed[at++] = static_cast<unsigned char>(length & kLengthByteMask);
        std::memcpy(packed + at, names[slot], length);
        at += length;
    }
    packedLength = static_cast<int32_t>(at);
}
