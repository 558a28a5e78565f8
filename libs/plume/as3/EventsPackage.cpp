// The package flash.events: the event classes and the dispatcher's methods.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ASEventDispatcher.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

// Gives scripts their event objects and the methods to listen for and send them. A creator
// allocates the native object and, for Event, constructEvent then fills it in from the script's
// arguments. The natives test the class of `this` before casting, and on a mismatch do nothing or
// report false. Listeners are filed under a type string and found again by it, so the published
// constants have to carry the same strings as the dispatches. registerEventsPackage builds Event
// before MouseEvent, which inherits from it.
const char* const kEnterFrame = "enterFrame";

// The creators only allocate, each choosing the native class behind a script class. Type and
// bubbling reach an Event later, in constructEvent.
ASObject* createEvent(Player* player) {
    return new ASEvent(player);
}
ASObject* createMouseEvent(Player* player) {
    return new ASMouseEvent(player);
}
ASObject* createTimerEvent(Player* player) {
    return new ASTimerEvent(player);
}
ASObject* createNetStatusEvent(Player* player) {
    return new ASNetStatusEvent(player);
}
ASObject* createEventDispatcher(Player* player) {
    return new ASEventDispatcher(player);
}

// Event(type, bubbles): the type and the bubbling flag of a new event.
void constructEvent(const FunctionCall& call) {
    if (!call.thisPtr || !call.thisPtr->is(CLASS_EVENT)) return;
    ASEvent* event = static_cast<ASEvent*>(call.thisPtr);
    event->type = String(call.nargs > 0 && call.arg(0).isString() ? call.arg(0).toString() : "");
    event->bubbles = call.nargs > 1 && call.arg(1).toBool();
    // Set along with the other two fields, so that a newly constructed event does not begin as
    // stopped.
    event->stoppedImmediately = false;
}

ASEventDispatcher* dispatcherOf(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_EVENT_DISPATCHER)
               ? static_cast<ASEventDispatcher*>(call.thisPtr)
               : nullptr;
}

// The count is checked before the argument is read, and a missing argument gives null.
ASFunction* functionArg(const FunctionCall& call, int i) {
    return call.nargs > i ? call.arg(i).toFunction() : nullptr;
}

void addEventListener(const FunctionCall& call) {
    ASEventDispatcher* self = dispatcherOf(call);
    if (!self || call.nargs < 2) return;
    const String type(call.arg(0).toString());
    self->addEventListener(type, functionArg(call, 1));
    // A clip with an enterFrame listener, and everything above it, keeps advancing.
    if (type == kEnterFrame && self->is(CLASS_CHARACTER))
        for (Character* c = static_cast<Character*>(self); c; c = c->getParent())
            c->setNeedsAdvance();
}

void removeEventListener(const FunctionCall& call) {
    ASEventDispatcher* self = dispatcherOf(call);
    // The same type and function that were added have to be given. The advance flags that
    // addEventListener set on the clip and its ancestors are not touched here.
    if (self && call.nargs >= 2)
        self->removeEventListener(String(call.arg(0).toString()), functionArg(call, 1));
}

void hasEventListener(const FunctionCall& call) {
    ASEventDispatcher* self = dispatcherOf(call);
    // A result is set on each path: a wrong `this` or a call without arguments reports false.
    call.result->setBool(self && call.nargs > 0 && self->hasEventListener(String(call.arg(0).toString())));
}

void dispatchEvent(const FunctionCall& call) {
    ASEventDispatcher* self = dispatcherOf(call);
    ASObject* event = call.nargs > 0 ? call.arg(0).toObject() : nullptr;
    if (!self || !event || !event->is(CLASS_EVENT)) return;
    self->dispatchEvent(static_cast<ASEvent*>(event));
    // True means that the event was handed to the dispatcher; it does not tell whether a listener
    // ran. With a wrong `this` or an argument that is no event, the result stays untouched.
    call.result->setBool(true);
}

void stopPropagation(const FunctionCall& call) {
    if (call.thisPtr && call.thisPtr->is(CLASS_EVENT)) static_cast<ASEvent*>(call.thisPtr)->stopPropagation();
}

void stopImmediatePropagation(const FunctionCall& call) {
    if (call.thisPtr && call.thisPtr->is(CLASS_EVENT))
        static_cast<ASEvent*>(call.thisPtr)->stopImmediatePropagation();
}

// The member name the script reads and the type string it gets, such as TIMER and "timer".
struct EventConstant {
    const char* name;
    const char* type;
};

// ENTER_FRAME uses the same constant that addEventListener compares with, so a listener registered
// through Event.ENTER_FRAME also sets the advance flags.
const EventConstant kEventConstants[] = {
    {"ENTER_FRAME", kEnterFrame}, {"ADDED", "added"},   {"REMOVED", "removed"},
    {"COMPLETE", "complete"},     {"RESIZE", "resize"},
};
const EventConstant kMouseEventConstants[] = {
    {"MOUSE_DOWN", "mouseDown"}, {"MOUSE_UP", "mouseUp"},     {"MOUSE_OUT", "mouseOut"},
    {"MOUSE_OVER", "mouseOver"}, {"MOUSE_MOVE", "mouseMove"}, {"CLICK", "click"},
};
const EventConstant kTimerEventConstants[] = {{"TIMER", "timer"}, {"TIMER_COMPLETE", "timerComplete"}};
const EventConstant kNetStatusEventConstants[] = {{"NET_STATUS", "netStatus"}};

// The event types a class publishes, as the Player's interned strings: a listener registered with one
// is found by the dispatches that name the type.
template <size_t N> void addConstants(ASClass* klass, const EventConstant (&constants)[N]) {
    Player* player = klass->getPlayer();
    // The array length is deduced by the template, so a new table row needs no count changed
    // elsewhere.
    for (const EventConstant& constant : constants) {
        ASValue value;
        // Without a player there is no string table to ask, and a plain string of the same text is
        // stored.
        value.setString(player ? *player->getStrings().get(String(constant.type)) : String(constant.type));
        klass->builtinMember(String(constant.name), value);
    }
}

} // namespace

void registerEventsPackage(AS3Engine* engine) {
    ASPackage* events = engine->findPackage(String("flash.events"), true);
    ASClass* event = registerNativeClass(events, "Event", &createEvent, &constructEvent, nullptr);
    addConstants(event, kEventConstants);
    const char* const eventNames[] = {"stopPropagation", "stopImmediatePropagation"};
    const NativeFunction eventNatives[] = {&stopPropagation, &stopImmediatePropagation};
    addBuiltinMethods(event, eventNames, eventNatives, 2);
    // The constants go to the class that registerNativeClass returns. Event is passed as the base,
    // so MouseEvent objects also answer to the two stop methods.
    addConstants(registerNativeClass(events, "MouseEvent", &createMouseEvent, &constructNothing, event),
                 kMouseEventConstants);
    addConstants(registerNativeClass(events, "TimerEvent", &createTimerEvent, &constructNothing, nullptr),
                 kTimerEventConstants);
    // registerDisplayPackage looks this class up by package and name to make it the base of
    // DisplayObject, so both strings have to match there.
    ASClass* dispatcher =
        registerNativeClass(events, "EventDispatcher", &createEventDispatcher, &constructNothing, nullptr);
    // Order matters: the name at one position is bound to the native at the same position, and the
    // 4 below is the length of both arrays.
    const char* const names[] = {"addEventListener", "removeEventListener", "hasEventListener",
                                 "dispatchEvent"};
    const NativeFunction natives[] = {&addEventListener, &removeEventListener, &hasEventListener,
                                      &dispatchEvent};
    addBuiltinMethods(dispatcher, names, natives, 4);
    addConstants(
        registerNativeClass(events, "NetStatusEvent", &createNetStatusEvent, &constructNothing, nullptr),
        kNetStatusEventConstants);
}

} // namespace plume
