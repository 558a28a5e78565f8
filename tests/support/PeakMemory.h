#pragma once

#include <cstdint>

namespace testsupport {

// The most memory this process has held resident so far, in bytes. A test that compares it before and
// after a call sees whether the call filled a large block; the figure only ever grows.
uint64_t peakResidentBytes();

} // namespace testsupport
