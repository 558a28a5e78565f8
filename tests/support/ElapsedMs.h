#pragma once

#include "twf/thread/Time.h"

#include <cstdint>

namespace testsupport {

// Milliseconds since a time read with twf::getMicroseconds.
inline int64_t elapsedMs(int64_t startUs) {
    return (twf::getMicroseconds() - startUs) / 1000;
}

} // namespace testsupport
