/*
 * Files the listeners in one process-wide map from event number to listener set, and hands an
 * event to the set under its number.
 */
#include "core/events/EventDispatcher.h"

#include "core/events/GameEvent.h"

namespace {

int32_t typeCounter = 0;

// Process-wide: the sets live until the program ends, even when empty.
std::map<int32_t, ListenerSet<GameEvent*>>& listenerSets() {
    static std::map<int32_t, ListenerSet<GameEvent*>> sets;
    return sets;
}

} // namespace

EventDispatcher& EventDispatcher::GetInstance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::RegisterEventType(int32_t& typeNumber) {
    if (typeNumber != -1) return;
    // The counter is raised before it is read, so a registered number is never 0.
    typeNumber = ++typeCounter;
    listenerSets()[typeNumber];
}

void EventDispatcher::Dispatch(GameEvent* event) {
    // A lookup with find adds no set for an unknown number, unlike the operator[] used when adding
    // and removing listeners.
    auto it = listenerSets().find(event->GetTypeId());
    if (it != listenerSets().end()) it->second.Notify(event);
}

void EventDispatcher::AddListener(int32_t typeNumber, const GameEventListenerPtr& listener) {
    listenerSets()[typeNumber].Insert(listener);
}

void EventDispatcher::RemoveListener(int32_t typeNumber, const GameEventListenerPtr& listener) {
    listenerSets()[typeNumber].Erase(listener);
}

int32_t EventDispatcher::GetTypeCounter() {
    return typeCounter;
}
