/*
 * Wraps a 640 by 960 headless display in a scripted one and installs it, keeping the display it
 * replaces to install again at the end.
 */
#include "support/ScriptedDisplayScope.h"

namespace testsupport {

ScriptedDisplayScope::ScriptedDisplayScope() {
    auto scripted = std::make_unique<platform::ScriptedDisplay>(platform::createHeadlessDisplay(640, 960));
    // Taken before the move below gives the ownership away; display() works through this pointer.
    display_ = scripted.get();
    previous_ = platform::installDisplay(std::move(scripted));
}

ScriptedDisplayScope::~ScriptedDisplayScope() {
    platform::installDisplay(std::move(previous_));
}

} // namespace testsupport
