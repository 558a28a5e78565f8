#pragma once

// The screen shapes the game supports, by the launch words that ask for each: the phone's 960 by 640
// (the default) and the pad's 1,024 by 768 ("-ipad").
#include "ScreenColours.h"

#include <ostream>
#include <string>
#include <vector>

namespace programtest {

struct ScreenShape {
    const char* name;
    std::vector<std::string> options;
    int width, height;
};

inline void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

inline const ScreenShape kScreenShapes[] = {
    {"phone", {}, kHeldWidth, kHeldHeight},
    {"pad", {"-ipad"}, 1024, 768},
};

} // namespace programtest
