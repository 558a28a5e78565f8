#pragma once

// What an achievement tells the folders above the goals when its last tier is reached, posted with
// PostCommand and handled at once by whoever subscribed (the community account).

#include "core/events/CommandEvent.h"

#include <cstdint>

namespace news {

// The achievement's trophy, by its online number, was earned.
struct TrophyEarned {
    int32_t trophy;
};

} // namespace news
