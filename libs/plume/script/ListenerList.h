#pragma once

#include "plume/base/Array.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

class ASEnvironment;
class String;

// Weak references to the objects a broadcaster or the keyboard calls back. Empty entries are reused,
// never compacted; walks go over a copy, so callbacks may change the list for the next walk.
class ListenerList {
public:
    void add(ASObject* object);
    void remove(ASObject* object);
    int size() const;
    // The n-th live entry for the decimal number the name starts with, or null.
    ASObject* getAt(const String& name) const;
    // The numbers 0 .. live - 1.
    void enumerate(array<ASValue>* names) const;
    void notify(const EventId& event);
    // Calls the member `name` of every live entry with `count` arguments from env's stack, argument 0
    // at `firstIndex`.
    void broadcast(const String& name, ASEnvironment* env, int count, int firstIndex);
    void markAlive();
    // Calls advance on every live entry.
    void advance(float seconds);
    void clear() { entries_.resize(0); }

private:
    // The live entries, each held while the caller walks them.
    array<smart_ptr<ASObject>> snapshot() const;

    array<weak_ptr<ASObject>> entries_;
};

// The value of an initialized broadcaster's "_listeners": its listeners and the broadcasts queued
// while one runs. Class id 35.
class ASListener : public ASObject {
public:
    static constexpr int kClassId = 35;

    explicit ASListener(Player* player) : ASObject(player) {}
    ~ASListener() override;

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    // Every name reads a listener by its leading number, null when there is none.
    bool getMemberByName(const String& name, ASValue* out) override;
    void enumerate(array<ASValue>* names) override;

    ListenerList& listeners() { return listeners_; }
    // broadcastMessage: the message name and its arguments; one asked for while another runs waits.
    void broadcastMessage(const FunctionCall& call);

private:
    ListenerList listeners_;
    bool broadcasting_ = false;
    array<array<ASValue>> pending_;
};

// The global "AsBroadcaster" object, with its "initialize".
ASObject* createAsBroadcaster(Player* player);

} // namespace plume
