/*
 * Builds and sends the event that reports a need's state. The constructor registers the event type
 * with the app's event manager, so an event is ready for Send as soon as it exists.
 */
#include "game/behaviors/NeedStatusEvent.h"

#include "game/behaviors/NeedInstance.h"
#include "game/monsters/MonsterInstance.h"
#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <iterator>

namespace game::modes::events {

namespace {

// Shared by all events of this type and handed to each registration call.
int32_t registeredType = 0;

} // namespace

NeedStatusEvent::NeedStatusEvent(MonsterInstance* monster, NeedInstance* need, int32_t state)
    : monster(monster), need(need), state(state) {
    flags = 0;
    twf::App* app = twf::App::getInstance();
    // Without an app the type stays 0, and Send then returns false.
    type = uint16_t(app ? GetType(app->getEventManager()) : 0);
}

NeedStatusEvent::~NeedStatusEvent() = default;

int32_t NeedStatusEvent::GetType(twf::EventManager& events) {
    const int32_t number = events.registerEventType(registeredType, kName, int32_t(sizeof(NeedStatusEvent)));
    events.markSendOnly(number);
    return number;
}

bool NeedStatusEvent::Send() {
    twf::App* app = twf::App::getInstance();
    return app && app->getEventManager().sendEvent(*this);
}

const char* NeedStatusEvent::StateName(int32_t state) {
    // The order must follow the state numbers, 0 to 3.
    static const char* const kNames[] = {"WaitingToBegin", "InProgress", "Finished", "Aborted"};
    return state >= 0 && size_t(state) < std::size(kNames) ? kNames[state] : "";
}

} // namespace game::modes::events
