#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace engine {
namespace swf {

// A script's request to the gameplay state: value kChangeScript hands the state over to the script
// file named by the text, which is cut to its field.
struct ScriptEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::swf::ScriptEvent";
    static constexpr size_t kTextSize = 48;
    static constexpr int32_t kChangeScript = 0;

    int32_t value;
    char text[kTextSize];

    // The registered type (the application's event manager registers it on first use), flags 0.
    ScriptEvent(int32_t value, const char* text);

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(ScriptEvent)));
    }

    std::string GetText() const { return std::string(text, strnlen(text, sizeof(text))); }
    // Queued on the application's event manager for the next frame's dispatch.
    void Post() const;
};
static_assert(sizeof(ScriptEvent) == 56, "the framework's record of the event");

} // namespace swf
} // namespace engine
