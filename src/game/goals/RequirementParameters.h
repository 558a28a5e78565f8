#pragma once

#include <cstdint>
#include <string>

// The parameter texts of data records: a malformed number or flag is a data error, logged, that
// reads 0 or false, and the reading goes on.
namespace requirements {

constexpr const char* kAny = "ANY";

int32_t ReadInt(const std::string& text);
bool ReadFlag(const std::string& text);
inline bool IsAny(const std::string& text) {
    return text == kAny;
}

} // namespace requirements
