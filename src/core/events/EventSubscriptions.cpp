/*
 * Pairs each listener added to the dispatcher with its number, since removal needs both: the set
 * under that number and a pointer sharing the listener's ownership.
 */
#include "core/events/EventSubscriptions.h"

void EventSubscriptions::Subscribe(int32_t typeNumber, const GameEventListenerPtr& listener) {
    entries_.push_back(Entry{typeNumber, listener});
    EventDispatcher::GetInstance().AddListener(typeNumber, listener);
}

void EventSubscriptions::UnsubscribeAll() {
    EventDispatcher& dispatcher = EventDispatcher::GetInstance();
    for (const Entry& entry : entries_)
        dispatcher.RemoveListener(entry.typeNumber, entry.listener);
    entries_.clear();
}
