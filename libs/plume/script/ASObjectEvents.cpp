// ASObject, part: event handlers.
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"

namespace plume {

namespace {

// The position is the event number, so the order is fixed: KEY_PRESS is 8 and finds "onKeyPress".
// Number 0 yields "INVALID", not null.
const char* const kHandlerNames[] = {
    "INVALID",      "onPress",        "onRelease",   "onRelease_Outside", "onRoll_Over",    "onRoll_Out",
    "onDrag_Over",  "onDrag_Out",     "onKeyPress",  "onInitialize",      "onLoad",         "onUnload",
    "onEnterFrame", "onMouseDown",    "onMouseUp",   "onMouseMove",       "onKeyDown",      "onKeyUp",
    "onData",       "onConstruct",    "onSetFocus",  "onKillFocus",       "onLoadComplete", "onLoadError",
    "onLoadInit",   "onLoadProgress", "onLoadStart",
};
constexpr int kHandlerCount = int(sizeof kHandlerNames / sizeof kHandlerNames[0]);

} // namespace

const char* eventHandlerName(int eventId) {
    return eventId >= 0 && eventId < kHandlerCount ? kHandlerNames[eventId] : nullptr;
}

bool ASObject::onEvent(const EventId& event) {
    const char* handlerName = eventHandlerName(event.id);
    if (!handlerName) return false;
    const String name(handlerName);
    ASValue handler;
    if (!getMemberAt(findSlot(name), name, &handler)) return false;
    ASEnvironment env(getPlayer());
    const int count = event.args ? event.args->size() : 0;
    // Pushed last to first, so the first argument ends on top, at stackSize() - 1. Two arguments
    // on an empty stack put the first at index 1 and the second at 0.
    for (int i = count - 1; i >= 0; --i)
        env.push((*event.args)[i]);
    ASValue result;
    const ASValue self(this);
    call_method(&result, handler, &env, self, count, env.stackSize() - 1, "???");
    // True means a handler member was found; the call's result is discarded.
    return true;
}

} // namespace plume
