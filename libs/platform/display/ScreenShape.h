#pragma once

#include "platform/display/Display.h"

#include <string>
#include <vector>

namespace platform {

// The main screen a desktop run pretends to be, portrait: its pixels and its pixels a point.
struct ScreenShape {
    int pixelWidth = 640;
    int pixelHeight = 960;
    float scale = kSharpScreenScale;
};

// The shape of the device that the launch words name ("-ipad", "--iPhone4", ...: the device
// options, dashes skipped, letter case ignored; the last one given wins); the landscape phone of
// 480 x 320 points at scale 2 when none is named.
ScreenShape screenShapeOf(const std::vector<std::string>& arguments);

} // namespace platform
