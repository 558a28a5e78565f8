#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A tracking event as the tests compare it: its number and then its values, blank-separated.
inline std::string trackingLine(int32_t eventId, const std::vector<int32_t>& values) {
    std::string line = std::to_string(eventId);
    for (int32_t value : values)
        line += " " + std::to_string(value);
    return line;
}

} // namespace testsupport
