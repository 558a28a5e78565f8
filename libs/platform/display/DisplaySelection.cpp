/*
 * Opens the process's display on first use and keeps it in one slot. A window is tried first if it
 * is wanted and possible, then an offscreen display, then the null one, each later step running
 * only while the slot is empty. The other functions read or swap the same slot without opening
 * anything.
 */
#include "platform/app/LaunchOptions.h"
#include "platform/device/Device.h"
#include "platform/display/Display.h"
#include "platform/display/ScreenShape.h"

namespace platform {
namespace {

std::unique_ptr<Display>& displaySlot() {
    static std::unique_ptr<Display> instance;
    return instance;
}

} // namespace

Display& display() {
    std::unique_ptr<Display>& instance = displaySlot();
    if (!instance) {
        const LaunchOptions& options = launchOptions();
        // The screen is the device's that a launch option names, the phone's by default.
        const ScreenShape shape = screenShapeOf(options.appArguments);
        if (!options.headless && hasWindowSystem()) {
            instance = createWindowDisplay(shape.pixelWidth, shape.pixelHeight, shape.scale);
            if (!instance) platform::log("No window could be opened; running offscreen\n");
        }
        if (!instance) {
            // A rate of zero or less in the options leaves ScreenInfo's default of 60.
            const double refreshRate =
                options.refreshRate > 0 ? options.refreshRate : ScreenInfo().refreshRate;
            instance = createHeadlessDisplay(shape.pixelWidth, shape.pixelHeight, refreshRate, shape.scale);
        }
        if (!instance) instance = createNullDisplay();
    }
    return *instance;
}

Display* openedDisplay() {
    return displaySlot().get();
}

std::unique_ptr<Display> installDisplay(std::unique_ptr<Display> display) {
    // Moved out first, since the assignment below would otherwise destroy the display being
    // replaced.
    std::unique_ptr<Display> previous = std::move(displaySlot());
    displaySlot() = std::move(display);
    return previous;
}

} // namespace platform
