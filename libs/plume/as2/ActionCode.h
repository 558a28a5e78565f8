#pragma once

#include "plume/base/Array.h"
#include "plume/base/CountedBuffer.h"
#include "plume/script/MemberCache.h"

#include <cstdint>

namespace plume {

class String;

// One lookup action's memory: the name it looked up, whether that name is free of path separators,
// and where it found the name's member.
struct ActionSite {
    const String* name = nullptr;
    bool pathFree = false;
    MemberCacheEntry found;
};

// The bytes of an action buffer with the member sites its lookups keep. The sites lie in a small table
// by position, made at the first lookup; two actions that share a place take turns in it.
class ActionCode : public counted_buffer {
public:
    static constexpr int kSiteBits = 5;

    ActionSite& siteAt(int32_t pc) {
        if (sites_.empty()) sites_.resize(1 << kSiteBits);
        constexpr uint32_t kSpread = 2654435761u; // Knuth's multiplicative hash
        return sites_[int((uint32_t(pc) * kSpread) >> (32 - kSiteBits))];
    }

private:
    array<ActionSite> sites_;
};

} // namespace plume
