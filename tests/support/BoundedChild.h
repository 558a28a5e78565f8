#pragma once

#include <cstddef>

namespace testsupport {

// For a death test's child that must fail, not take gigabytes, when the code under test grows without
// end: its address space is bounded to what the process maps now and `room` bytes more, and it writes
// no core file. The sanitizers reserve terabytes of address space for themselves: their builds keep
// the child unbounded.
void boundChildMemory(size_t room);

} // namespace testsupport
