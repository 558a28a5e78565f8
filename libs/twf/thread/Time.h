#pragma once

#include <cstdint>

namespace twf {

// Time since an arbitrary origin on the monotonic tick counter.
int64_t getMicroseconds();
int64_t getMilliseconds();

} // namespace twf
