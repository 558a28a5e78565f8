#pragma once

#include "platform/display/ScriptedDisplay.h"

#include <memory>

namespace testsupport {

// Installs a scripted display (drawing offscreen for real) for the life of a test, then puts the
// previous display back.
class ScriptedDisplayScope {
public:
    ScriptedDisplayScope();
    ~ScriptedDisplayScope();
    ScriptedDisplayScope(const ScriptedDisplayScope&) = delete;
    ScriptedDisplayScope& operator=(const ScriptedDisplayScope&) = delete;

    platform::ScriptedDisplay& display() { return *display_; }

private:
    platform::ScriptedDisplay* display_;
    std::unique_ptr<platform::Display> previous_;
};

} // namespace testsupport
