/*
 * Builds an event whose type number comes from the application's event manager, where it is
 * registered by name and size, and sends it through that same manager.
 */
#include "game/tutorial/RequirementEvent.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

namespace {

int32_t registeredType = 0;

} // namespace

RequirementEvent::RequirementEvent(int32_t requirementKind, int32_t requirementValue)
    : kind(requirementKind), value(requirementValue) {
    flags = 0;
    twf::App* app = twf::App::getInstance();
    // Without an application the type is 0.
    type = uint16_t(app ? GetType(app->getEventManager()) : 0);
}

int32_t RequirementEvent::GetType(twf::EventManager& events) {
    return events.registerEventType(registeredType, kName, int32_t(sizeof(RequirementEvent)));
}

void RequirementEvent::Send() {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().sendEvent(*this);
}
