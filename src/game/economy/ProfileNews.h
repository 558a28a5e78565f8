#pragma once

// What the player profile's level-up tells the folders above it, one struct each, posted with
// PostCommand and handled at once by whoever subscribed (the goals, the mail), so the profile needs
// none of them.

#include "core/events/CommandEvent.h"

#include <cstdint>

namespace news {

// The level being left is the one before the built-in friends' messages: they are due.
struct BuiltInMessagesDue {};
// The player reached `level`; the goals waiting for it start.
struct PlayerLevelReached {
    uint32_t level;
};

} // namespace news
