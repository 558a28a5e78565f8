#pragma once

namespace zeltest {

// The time the engine reads while a fixture moves it by hand (its time source is manualClock).
inline double g_manualNow = 0.0;

inline double manualClock() {
    return g_manualNow;
}

} // namespace zeltest
