#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>

// Asks the menus to show a generic prompt: its id (the answer comes back with it), three texts given
// by their string ids (table << 16 | entry, looked up when the prompt is shown, on the main thread),
// a number and a further text. Posted queued, also from other threads.
struct GenericPromptShowEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::swf::event::GenericPromptShowEvent";

    char promptId[32];
    uint32_t textIds[3];
    int32_t number;
    char extra[64];

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(GenericPromptShowEvent)));
    }
};
static_assert(sizeof(GenericPromptShowEvent) <= twf::CoreEvent::kMaxSize,
              "an event record is at most 128 bytes");
