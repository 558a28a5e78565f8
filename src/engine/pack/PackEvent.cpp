/*
 * Copies a content pack's news into a fixed-size event and queues it; without an application
 * instance the event is dropped.
 */
#include "engine/pack/PackEvent.h"

#include "twf/app/App.h"

#include <algorithm>
#include <cstring>

void PackEvent::Post(Kind kind, const std::string& name, uint32_t code) {
    twf::App* app = twf::App::getInstance();
    if (!app) return;
    twf::EventManager& events = app->getEventManager();
    PackEvent event{};
    event.type = uint16_t(GetType(events));
    event.kind = kind;
    // A 40-byte name keeps 31 bytes; the zeroed 32nd ends it.
    const size_t length = std::min(name.size(), sizeof(event.packName) - 1);
    std::memcpy(event.packName, name.data(), length);
    event.code = code;
    events.postEvent(event);
}

std::string PackEvent::GetPackName() const {
    return std::string(packName, strnlen(packName, sizeof(packName)));
}
