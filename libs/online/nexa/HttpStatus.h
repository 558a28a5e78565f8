#pragma once

#include <cstdint>

namespace nexa {

// The status of an answered HTTP request.
constexpr int32_t kHttpOk = 200;

} // namespace nexa
