#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>
#include <string>

namespace twf {
class EventManager;
}

// One parameter of a requirement event: a number or a text, as the kind defines.
struct RequirementParam {
    RequirementParam() = default;
    RequirementParam(int32_t value) : number(value) {}
    RequirementParam(std::string value) : text(std::move(value)), isText(true) {}
    RequirementParam(const char* value) : text(value), isText(true) {}

    int32_t number = 0;
    std::string text;
    bool isText = false;
};

// Tells the goal requirements and tutorial steps that something of its kind happened. It owns its
// texts, so it is only ever sent at once; a queued copy would outlive them.
struct RequirementEvent : twf::CoreEvent {
    static constexpr const char* kName = "RequirementEvent";

    explicit RequirementEvent(int32_t kind);
    RequirementEvent(int32_t kind, std::string first, std::string second);
    RequirementEvent(int32_t kind, std::string first, int32_t second);
    RequirementEvent(const RequirementEvent&) = delete;
    RequirementEvent& operator=(const RequirementEvent&) = delete;

    // Delivers the event at once; true when a receiver consumed it.
    bool Send();
    // An event of the kind with only its first parameter, delivered at once.
    static bool Send(int32_t kind, RequirementParam first);
    int32_t GetKind() const { return kind; }
    static int32_t GetType(twf::EventManager& events);

    int32_t kind;
    RequirementParam param1;
    RequirementParam param2;
    int32_t param3 = 0;
};

static_assert(sizeof(RequirementEvent) <= twf::CoreEvent::kMaxSize, "an event record is at most 128 bytes");
