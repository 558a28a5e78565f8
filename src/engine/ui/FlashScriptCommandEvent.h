#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {
namespace swf {

// A command from the menus: a prompt's answer has the command "GenericPrompt", the prompt id as its
// text and the chosen button ("Yes" or another) as its argument.
struct FlashScriptCommandEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::swf::FlashScriptCommandEvent";

    char command[32];
    char argument[16];
    int32_t value;
    char text[52];

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(FlashScriptCommandEvent)));
    }

    std::string GetCommand() const { return std::string(command, strnlen(command, sizeof(command))); }
    std::string GetArgument() const { return std::string(argument, strnlen(argument, sizeof(argument))); }
    std::string GetText() const { return std::string(text, strnlen(text, sizeof(text))); }
};

} // namespace swf
} // namespace engine
