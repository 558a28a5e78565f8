#include "platform/app/LaunchOptions.h"
#include "platform/device/Device.h"
#include "platform/display/Display.h"

namespace platform {
namespace {

// The screen a desktop run pretends to be: a landscape phone of 480 x 320 points at scale 2.
constexpr int kDefaultPixelWidth = 640;
constexpr int kDefaultPixelHeight = 960;

std::unique_ptr<Display>& displaySlot() {
    static std::unique_ptr<Display> instance;
    return instance;
}

} // namespace

Display& display() {
    std::unique_ptr<Display>& instance = displaySlot();
    if (!instance) {
        const LaunchOptions& options = launchOptions();
        if (!options.headless && hasWindowSystem()) {
            instance = createWindowDisplay(kDefaultPixelWidth, kDefaultPixelHeight);
            if (!instance) platform::log("No window could be opened; running offscreen\n");
        }
        if (!instance) {
            const double refreshRate =
                options.refreshRate > 0 ? options.refreshRate : ScreenInfo().refreshRate;
            instance = createHeadlessDisplay(kDefaultPixelWidth, kDefaultPixelHeight, refreshRate);
        }
        if (!instance) instance = createNullDisplay();
    }
    return *instance;
}

Display* openedDisplay() {
    return displaySlot().get();
}

std::unique_ptr<Display> installDisplay(std::unique_ptr<Display> display) {
    std::unique_ptr<Display> previous = std::move(displaySlot());
    displaySlot() = std::move(display);
    return previous;
}

} // namespace platform
