#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>

// What happened to a content pack; queued by the pack download and installation.
struct PackEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::pack::PackEvent";
    enum Kind : int32_t { DOWNLOADED = 0, INSTALLED = 1, LANGUAGE = 2, PACK_STATE = 3 };

    int32_t kind;
    char packName[32]; // zero-terminated, at most 31 characters
    int32_t value;     // the language index for LANGUAGE

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(PackEvent)));
    }
};
