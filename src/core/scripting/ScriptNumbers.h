#pragma once

#include <cstdint>

// Converts a script number to an int toward zero, saturating at the range; NaN gives 0.
int32_t SaturatingInt(double number);
