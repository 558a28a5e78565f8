#pragma once

#include <cstdint>
#include <string>

// Hours, minutes and seconds of a countdown, each truncated and of two digits at least ("01:02:05");
// a negative time reads as none.
std::string FormatCountdownText(float seconds);
// The same for whole seconds.
std::string FormatDuration(int32_t seconds);
