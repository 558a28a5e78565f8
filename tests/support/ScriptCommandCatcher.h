#pragma once

#include "engine/ui/FlashScriptCommandEvent.h"
#include "twf/event/EventManager.h"

#include <string>
#include <vector>

namespace testsupport {

// Keeps each script command it receives as "command/argument"; the test sets the registered type.
// Header only: the game's tests include it, the support library does not link the game.
struct ScriptCommandCatcher : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != type) return false;
        const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
        seen.push_back(command.GetCommand() + "/" + command.GetArgument());
        return true;
    }
    int32_t type = 0;
    std::vector<std::string> seen;
};

} // namespace testsupport
