#pragma once

#include <cstdint>

// The device model the game tunes itself for; an override from the launch options wins.
void SetDeviceModelOverride(int32_t model);
int32_t GetDeviceModelOverride(); // -1 when none was set
