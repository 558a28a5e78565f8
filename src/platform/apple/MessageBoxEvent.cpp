#include "platform/apple/MessageBoxEvent.h"

#include "twf/event/EventManager.h"

namespace {

int32_t registeredType = 0;

} // namespace

int32_t MessageBoxEvent::GetType(twf::EventManager& events) {
    // The slot is process-wide; an application made later has a manager that has not seen it yet.
    const twf::EventManager::TypeInfo* known = events.findType(registeredType);
    if (!known || known->name != kName) registeredType = 0;
    return events.registerEventType(registeredType, kName, int32_t(sizeof(MessageBoxEvent)));
}
