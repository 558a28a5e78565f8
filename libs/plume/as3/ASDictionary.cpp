/*
 * Stores dictionary entries as ordinary named members: get, set and delete turn their key into
 * text through the same function, so two keys that give the same text reach the same entry.
 */
#include "plume/as3/ASDictionary.h"

#include <cinttypes>
#include <cstdio>

namespace plume {

ASDictionary::ASDictionary(Player* player) : ASObject(player) {}

String ASDictionary::keyName(const ASValue& key) {
    if (const ASObject* object = key.toObject()) {
        // Room for "0x", two hex digits for each byte of an address and the final zero: 2 + 16 + 1
        // = 19 characters with 8-byte pointers.
        char text[2 + 2 * sizeof(uintptr_t) + 1];
        std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(object));
        return String(text);
    }
    String buffer;
    return String(key.toString(buffer));
}

bool ASDictionary::getMember(const ASValue& key, ASValue* out) {
    const String name = keyName(key);
    return getMemberAt(findSlot(name), name, out);
}

bool ASDictionary::setMember(const ASValue& key, const ASValue& value) {
    const String name = keyName(key);
    return setMemberAt(findSlot(name), name, value);
}

bool ASDictionary::deleteMember(const ASValue& key) {
    return deleteMember(keyName(key));
}

} // namespace plume
