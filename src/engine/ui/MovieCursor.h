#pragma once

#include <cstdint>

// The cursor as a Flash movie last received it: its hover and press states follow it.
struct MovieCursor {
    int32_t x = 0;
    int32_t y = 0;
    bool buttonDown = false;
};
