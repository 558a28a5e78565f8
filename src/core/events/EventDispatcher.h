#pragma once

#include "core/events/ListenerSet.h"

#include <cstdint>
#include <map>

class GameEvent;

using GameEventListener = EventListener<GameEvent*>;
using GameEventListenerPtr = boost::shared_ptr<GameEventListener>;

// The game's typed events: each event class gets a number on first use, listeners subscribe to a
// number, and dispatching calls every listener of the event's number at once, on the calling thread.
// Nothing here locks: it all runs on the thread of the game's frame.
class EventDispatcher {
public:
    static EventDispatcher& GetInstance();

    // A number of -1 becomes the next one (the first class gets 1) and gets an empty listener set;
    // any other number is left as it is.
    void RegisterEventType(int32_t& typeNumber);
    // Notifies the listeners of the event's number; a number without a set reaches nobody.
    void Dispatch(GameEvent* event);
    void AddListener(int32_t typeNumber, const GameEventListenerPtr& listener);
    void RemoveListener(int32_t typeNumber, const GameEventListenerPtr& listener);

    static int32_t GetTypeCounter();

private:
    EventDispatcher() = default;
};

// Listens with member functions of `target`: `MakeGameEventDelegate(this, &Hud::OnLevelUp)`, where
// OnLevelUp takes its own event class.
template <typename Target, typename Event, typename Result>
GameEventListenerPtr MakeGameEventDelegate(Target* target, Result (Target::*method)(Event*)) {
    return MakeEventDelegate<GameEvent*>(target, method);
}
