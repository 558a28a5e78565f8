#pragma once

#include <cstdint>

// Asks the production service locator for the asset service and waits at most the time; true when
// it answered with an address. Offline (no configuration address set) it answers false at once.
bool IsAssetServiceReachable(int32_t timeoutMs);
