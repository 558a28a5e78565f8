#pragma once

#include <cstddef>

namespace testsupport {

// Counts the player's allocations while it lives: every block taken and given back. The system
// allocator serves; the previous hooks are the system's again afterwards.
class PlumeCountingHooks {
public:
    PlumeCountingHooks();
    ~PlumeCountingHooks();
    PlumeCountingHooks(const PlumeCountingHooks&) = delete;
    PlumeCountingHooks& operator=(const PlumeCountingHooks&) = delete;

    static size_t allocated();
    static size_t freed();
    // The bytes of every block taken, freed or not.
    static size_t allocatedBytes();
    static size_t live() { return allocated() - freed(); }
};

} // namespace testsupport
