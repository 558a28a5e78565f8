/*
 * Implements listener lists and the AsBroadcaster object built on them. A script passes an object
 * to initialize, which stores an ASListener in its "_listeners" member and adds three methods;
 * these find the list again through that member on each call. Messages go through
 * ASListener::broadcastMessage, which puts the arguments on the stack, to ListenerList::broadcast,
 * which calls the listeners. Entries are weak, so a listener that has died simply reads as empty.
 */
#include "plume/script/ListenerList.h"

#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/CallMethod.h"

#include <cctype>
#include <cstdlib>

namespace plume {

void ListenerList::add(ASObject* object) {
    if (!object) return;
    int empty = -1;
    // The scan runs to the end even after an empty entry is found, since the object may be listed
    // further on and must not be added twice.
    for (int i = 0; i < entries_.size(); ++i) {
        ASObject* entry = entries_[i].get();
        if (entry == object) return;
        if (!entry) empty = i;
    }
    if (empty >= 0)
        entries_[empty] = object;
    else
        entries_.push_back(weak_ptr<ASObject>(object));
}

void ListenerList::remove(ASObject* object) {
    // The entry is emptied rather than erased, so the other entries keep their places and add can
    // fill this one later.
    for (weak_ptr<ASObject>& entry : entries_)
        if (entry.get() == object) entry = nullptr;
}

int ListenerList::size() const {
    int live = 0;
    for (const weak_ptr<ASObject>& entry : entries_)
        if (entry.get()) ++live;
    return live;
}

ASObject* ListenerList::getAt(const String& name) const {
    // A name without a leading number names no listener.
    if (!std::isdigit(static_cast<unsigned char>(name.c_str()[0]))) return nullptr;
    const int n = std::atoi(name.c_str());
    if (n < 0 || n >= entries_.size()) return nullptr;
    int live = 0;
    // Empty entries are not counted: with the entries A, empty, B, the name "1" gives B. The check
    // against entries_.size() above only rules out numbers that are too large in any case.
    for (const weak_ptr<ASObject>& entry : entries_) {
        ASObject* object = entry.get();
        if (object && live++ == n) return object;
    }
    return nullptr;
}

void ListenerList::enumerate(array<ASValue>* names) const {
    for (int i = 0, live = size(); i < live; ++i)
        names->push_back(ASValue(i));
}

array<smart_ptr<ASObject>> ListenerList::snapshot() const {
    array<smart_ptr<ASObject>> live;
    for (const weak_ptr<ASObject>& entry : entries_)
        if (ASObject* object = entry.get()) live.push_back(smart_ptr<ASObject>(object));
    return live;
}

void ListenerList::advance(float seconds) {
    if (entries_.size() > kInlineAdvance) {
        for (const smart_ptr<ASObject>& object : snapshot())
            object->advance(seconds);
        return;
    }
    // Short lists are held in a local array instead of a snapshot. All references are taken before
    // the first advance, because a callback may change entries_ or drop the last other reference
    // to an object.
    smart_ptr<ASObject> live[kInlineAdvance];
    int count = 0;
    for (const weak_ptr<ASObject>& entry : entries_)
        if (ASObject* object = entry.get()) live[count++] = object;
    for (int i = 0; i < count; ++i)
        live[i]->advance(seconds);
}

void ListenerList::notify(const EventId& event) {
    for (const smart_ptr<ASObject>& object : snapshot())
        object->onEvent(event);
}

void ListenerList::broadcast(const String& name, ASEnvironment* env, int count, int firstIndex) {
    Player* player = env ? env->getPlayer() : nullptr;
    if (!player || !player->getRoot()) return;
    for (const smart_ptr<ASObject>& object : snapshot()) {
        ASValue method, result;
        // A listener without a member of this name is skipped silently, so call_method logs no
        // error for it.
        if (!object->getNamedMember(name, &method)) continue;
        call_method(&result, method, env, ASValue(object.get()), count, firstIndex, "???");
    }
}

void ListenerList::markAlive() {
    for (const smart_ptr<ASObject>& object : snapshot())
        object->thisAlive();
}

ASListener::~ASListener() {
    listeners_.clear();
}

bool ASListener::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

bool ASListener::getStandardMember(int id, ASValue* out) {
    if (id != MEMBER_LENGTH) return false;
    out->setNumber(listeners_.size());
    return true;
}

bool ASListener::getMemberByName(const String& name, ASValue* out) {
    out->setObject(listeners_.getAt(name));
    // Answers true even when there is no such listener, so the member then reads as null rather
    // than as missing.
    return true;
}

void ASListener::enumerate(array<ASValue>* names) {
    listeners_.enumerate(names);
}

void ASListener::broadcastMessage(const FunctionCall& call) {
    if (call.nargs < 1 || !call.env) return;
    if (broadcasting_) {
        // The arguments are copied because the caller's stack will have moved on by the time the
        // message is delivered. If a listener of "onA" broadcasts ("onB", 5), both values wait
        // here and "onB" goes out once all listeners of "onA" have been called.
        array<ASValue> queued;
        for (int i = 0; i < call.nargs; ++i)
            queued.push_back(call.arg(i));
        pending_.push_back(queued);
        return;
    }
    // A listener's script may drop the last reference to this list, while the code below still
    // uses its members.
    const smart_ptr<ASObject> held(this);
    broadcasting_ = true;
    ASEnvironment* env = call.env;
    auto deliver = [env, this](const String& name, const ASValue* args, int count) {
        // Pushes in reverse so that argument 0 is on top, then restores the height, so each queued
        // message starts from the same stack.
        const int before = env->stackSize();
        for (int i = count - 1; i >= 0; --i)
            env->push(args[i]);
        listeners_.broadcast(name, env, count, env->stackSize() - 1);
        env->dropTo(before);
    };
    array<ASValue> first;
    for (int i = 1; i < call.nargs; ++i)
        first.push_back(call.arg(i));
    deliver(String(call.arg(0).toString()), first.data(), first.size());
    while (!pending_.empty()) {
        // Copied and taken off the queue before delivery, because listeners may append to pending_
        // meanwhile. Such messages are picked up by this same loop, in the order they were asked
        // for.
        const array<ASValue> next = pending_[0];
        pending_.remove(0);
        deliver(String(next[0].toString()), next.data() + 1, next.size() - 1);
    }
    broadcasting_ = false;
}

namespace {

ASListener* listenersOf(const FunctionCall& call) {
    ASValue value;
    // The member is looked up anew for each call and its class checked before the cast, since a
    // script can store anything under this name.
    if (!call.thisPtr || !call.thisPtr->getNamedMember(String("_listeners"), &value)) return nullptr;
    ASObject* object = value.toObject();
    return object && object->is(ASListener::kClassId) ? static_cast<ASListener*>(object) : nullptr;
}

void addListener(const FunctionCall& call) {
    ASListener* list = listenersOf(call);
    if (list && call.arg(0).toObject()) list->listeners().add(call.arg(0).toObject());
}

void removeListener(const FunctionCall& call) {
    if (ASListener* list = listenersOf(call)) list->listeners().remove(call.arg(0).toObject());
}

void broadcastMessage(const FunctionCall& call) {
    if (ASListener* list = listenersOf(call)) list->broadcastMessage(call);
}

// Ordinary members: the object's own script may replace them.
void setMethod(ASObject* object, const char* name, NativeFunction native) {
    ASValue value;
    value.setCppFunction(native);
    object->setNamedMember(String(name), value);
}

void initialize(const FunctionCall& call) {
    ASObject* object = call.arg(0).toObject();
    if (call.nargs != 1 || !object) return;
    // Initializing an object again gives it a new, empty list.
    object->setNamedMember(String("_listeners"),
                           ASValue(new ASListener(call.env ? call.env->getPlayer() : nullptr)));
    setMethod(object, "addListener", &addListener);
    setMethod(object, "removeListener", &removeListener);
    setMethod(object, "broadcastMessage", &broadcastMessage);
}

} // namespace

ASObject* createAsBroadcaster(Player* player) {
    ASObject* broadcaster = new ASObject(player);
    setNative(broadcaster, "initialize", &initialize);
    return broadcaster;
}

} // namespace plume
