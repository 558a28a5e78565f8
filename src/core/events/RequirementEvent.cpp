/*
 * Builds a requirement event and delivers it through the application's event manager. The text
 * constructors delegate to the one taking only a kind, which sets the flags and type, and then
 * fill in the parameters.
 */
#include "core/events/RequirementEvent.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

namespace {

int32_t registeredType = 0;

} // namespace

RequirementEvent::RequirementEvent(int32_t requirementKind) : kind(requirementKind) {
    flags = 0;
    twf::App* app = twf::App::getInstance();
    // Without an application there is no manager to register with, and the type stays 0.
    type = uint16_t(app ? GetType(app->getEventManager()) : 0);
}

RequirementEvent::RequirementEvent(int32_t requirementKind, std::string first, std::string second)
    : RequirementEvent(requirementKind) {
    param1 = RequirementParam(std::move(first));
    param2 = RequirementParam(std::move(second));
}

RequirementEvent::RequirementEvent(int32_t requirementKind, std::string first, int32_t second)
    : RequirementEvent(requirementKind) {
    param1 = RequirementParam(std::move(first));
    param2 = second;
}

int32_t RequirementEvent::GetType(twf::EventManager& events) {
    const int32_t number = events.registerEventType(registeredType, kName, int32_t(sizeof(RequirementEvent)));
    // Marked on every call, so the number is send-only before any event carries it.
    events.markSendOnly(number);
    return number;
}

bool RequirementEvent::Send(int32_t kind, RequirementParam first) {
    RequirementEvent event(kind);
    event.param1 = std::move(first);
    return event.Send();
}

bool RequirementEvent::Send() {
    twf::App* app = twf::App::getInstance();
    // False means either that no receiver consumed the event or that there is no application.
    return app && app->getEventManager().sendEvent(*this);
}
