/*
 * Makes one of a screen's listed modes its current size, in pixels and in points.
 */
#include "platform/display/Display.h"

#include <algorithm>

namespace platform {
namespace {

// Larger than any screen; keeps the float-to-int conversion defined.
constexpr float kLargestSide = 1 << 20;

int pixels(float side) {
    return static_cast<int>(std::clamp(side, 0.0f, kLargestSide));
}

} // namespace

void applyMode(ScreenInfo& screen, int mode) {
    if (mode < 0 || mode >= static_cast<int>(screen.modes.size())) return;
    const ScreenMode& chosen = screen.modes[static_cast<size_t>(mode)];
    screen.modeWidth = pixels(chosen.width);
    screen.modeHeight = pixels(chosen.height);
    // A scale of zero or less counts as 1, which keeps the divisions defined. A 1536 x 2048 mode
    // at scale 2 gives 768 x 1024 points.
    const float scale = screen.scale > 0 ? screen.scale : 1.0f;
    screen.pointWidth = static_cast<float>(screen.modeWidth) / scale;
    screen.pointHeight = static_cast<float>(screen.modeHeight) / scale;
}

} // namespace platform
