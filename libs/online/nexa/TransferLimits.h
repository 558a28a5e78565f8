#pragma once

#include <cstdint>

namespace nexa {

// Limits, in seconds, that a light client gives each of its transfers; 0 keeps the web tools' own
// connect time-out and stall limit, and sets no deadline.
struct TransferLimits {
    int32_t connectTimeout = 0;
    int32_t stallTime = 0;
    int32_t deadline = 0;
};

} // namespace nexa
