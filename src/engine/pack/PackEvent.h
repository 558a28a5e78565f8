#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <string>

// What happened to a content pack: queued for the main thread's next frame.
struct PackEvent : twf::CoreEvent {
    static constexpr const char* kName = "engine::pack::PackEvent";
    enum Kind : uint32_t {
        DOWNLOAD_FAILED = 0,
        DOWNLOADED = 1,
        LANGUAGE_INSTALLED = 2,
        FRIEND_PACK_MISSING = 3
    };
    static constexpr uint32_t kNoLanguage = 10;

    uint32_t kind;
    char packName[32]; // at most 31 characters, terminated
    uint32_t code;     // the language for LANGUAGE_INSTALLED, else 10

    static int32_t GetType(twf::EventManager& events) {
        static int32_t slot = 0;
        return events.registerEventType(slot, kName, int32_t(sizeof(PackEvent)));
    }

    // Posts one to the application's event manager; a longer name is cut.
    static void Post(Kind kind, const std::string& name, uint32_t code);
    std::string GetPackName() const;
};
