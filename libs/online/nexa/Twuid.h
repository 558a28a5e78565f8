#pragma once

#include <cstdint>
#include <string>

namespace nexa {

constexpr size_t kTwuidSize = 16;

// A user's identifier: 16 bytes (the cipher key of the user's save blocks) and a text.
struct TWUID {
    uint8_t bytes[kTwuidSize] = {};
    std::string text;
};

} // namespace nexa
