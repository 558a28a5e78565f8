#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {
namespace swf {

// A menu action for the game code that does not own the movie: a command (the dialog or button
// family), an argument (what happened), a value and a short text, each cut to its field. A prompt's
// answer has the command "GenericPrompt", the chosen button as its argument and the prompt id as its text.
struct FlashScriptCommandEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::swf::FlashScriptCommandEvent";
    static constexpr const char* kPromptAnswer = "GenericPrompt";
    static constexpr size_t kCommandSize = 32;
    static constexpr size_t kArgumentSize = 16;
    static constexpr size_t kTextSize = 52;

    char command[kCommandSize];
    char argument[kArgumentSize];
    int32_t value;
    char text[kTextSize];

    // Every field zero; the type is the caller's to set.
    FlashScriptCommandEvent();
    // The registered type (the application's event manager registers it on first use), flags 0.
    FlashScriptCommandEvent(const char* command, const char* argument, int32_t value);

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(FlashScriptCommandEvent)));
    }

    void SetText(const char* value);
    std::string GetCommand() const { return std::string(command, strnlen(command, sizeof(command))); }
    std::string GetArgument() const { return std::string(argument, strnlen(argument, sizeof(argument))); }
    std::string GetText() const { return std::string(text, strnlen(text, sizeof(text))); }
    // Queued on the application's event manager for the next frame's dispatch.
    void Post() const;
    // Delivered to the receivers before the caller goes on.
    void Send();
};

} // namespace swf
} // namespace engine
