#pragma once

#include <cstdint>

namespace plume {

class ASValue;

// What one lookup site learnt of the object it met last: the own member the name gives, or none when
// the lookup has to take the long way. It holds while the object keeps the layout stamp it had then
// and the built-in member tables keep theirs: every change of an object's members (added, removed,
// their flags), prototype, traits, slots or class link takes it a new stamp, unique in the process,
// so that no other object, at this address or any other, ever matches.
struct MemberCacheEntry {
    uint64_t layout = 0;
    uint32_t natives = 0;
    ASValue* member = nullptr;
};

// A stamp no object had before.
uint64_t nextLayoutStamp();

} // namespace plume
