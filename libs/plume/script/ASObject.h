#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/MemberCache.h"

#include <cstdint>

namespace plume {

class MemberTable;
class Player;
class String;
class TraitSlots;

// The member that holds an event's handler ("onPress" for event 1); null for an id past the table.
const char* eventHandlerName(int eventId);

// An event for onEvent: its number, its arguments (may be null) and, for a key press, the key.
struct EventId {
    enum Id : uint8_t {
        PRESS = 1,
        RELEASE = 2,
        RELEASE_OUTSIDE = 3,
        ROLL_OVER = 4,
        ROLL_OUT = 5,
        DRAG_OVER = 6,
        DRAG_OUT = 7,
        KEY_PRESS = 8,
    };
    uint8_t id = 0;
    const array<ASValue>* args = nullptr;
    uint32_t keyCode = 0;
};

// Everything a script can hold: named members (case-insensitive, interned names), the prototype
// chain, numbered slots, and the collector's marks.
class ASObject : public RefCounted {
public:
    static constexpr int32_t kAlwaysAlive = INT32_MAX;

    // Registered in the Player's object heap while the Player lives.
    explicit ASObject(Player* player);
    ~ASObject() override;

    virtual bool is(int classId) const;
    // The text of the object, or null for none.
    virtual const char* toString();
    virtual double toNumber();
    virtual bool toBool() { return true; }
    virtual const char* _typeof() const { return "object"; }
    virtual bool setStandardMember(int id, const ASValue& value) { return false; }
    virtual bool getStandardMember(int id, ASValue* out) { return false; }
    virtual bool deleteMember(const String& name);
    virtual bool getMemberByName(const String& name, ASValue* out);
    virtual bool setMember(const String& name, const ASValue& value);
    // Members by key value: the key's text, a standard member first.
    virtual bool getMember(const ASValue& key, ASValue* out);
    virtual bool setMember(const ASValue& key, const ASValue& value);
    virtual bool deleteMember(const ASValue& key);
    // Calls the script handler of an event; false when there is none.
    virtual bool onEvent(const EventId& event);
    // The names of the enumerable members, in table order.
    virtual void enumerate(array<ASValue>* names);
    // Drops every reference to an object whose stamp is below `stamp`.
    virtual void clearRefs(int32_t stamp);
    virtual void copyTo(ASObject* target);
    virtual void notifySetMember(const String& name, const ASValue& value) {}
    // Debugging: the object, its members and its prototype chain on standard output, each line under
    // `indent` and two blanks (restored afterwards).
    virtual void dump(String& indent);
    void dump();
    // One frame's tick for what the Root's advance list holds.
    virtual void advance(float seconds) {}
    virtual ASObject* getProto() { return proto_.get(); }
    // What a class object gives its instances by name (an ActionScript 3 class's builtin methods).
    virtual bool findInstanceMember(const String& name, ASValue* out) const { return false; }

    // The object a target path names from this one ("", "/", "a/b", "_root.a", ".."), or null.
    ASObject* findTarget(const char* path);
    // A string value's path; an object value's object; null otherwise.
    ASObject* findTarget(const ASValue& value);
    // A standard member when the name has an id the object answers, else by name.
    bool getNamedMember(const String& name, ASValue* out) {
        const int id = getStandardMemberId(name);
        if (id >= 0 && getStandardMember(id, out)) return true;
        return getMemberByName(name, out);
    }
    bool setNamedMember(const String& name, const ASValue& value);

    // Marks this object and everything reachable from it with the current stamp. Works through an
    // explicit list, so that a long chain of objects does not exhaust the stack.
    void thisAlive();

    bool getMemberAt(int nameId, const String& name, ASValue* out);
    bool setMemberAt(int nameId, const String& name, const ASValue& value);
    // The name id of a member name from the class's traits; -1 without.
    int findSlot(const String& name) const;
    void setSlotCount(int count) {
        slots_.resize(count);
        changeLayout();
    }
    int slotCount() const { return slots_.size(); }
    // The ActionScript 3 record whose traits number this object's slots, and the object's class.
    TraitSlots* getTraits() const { return traits_.get(); }
    void setTraits(TraitSlots* traits);
    ASObject* getClassLink() const { return classLink_.get(); }
    void setClassLink(ASObject* klass) {
        classLink_ = klass;
        changeLayout();
    }
    bool getSlot(int index, ASValue* out) const;
    bool setSlot(int index, const ASValue& value);

    // Stores a hidden (don't-enumerate) member.
    void builtinMember(const String& name, const ASValue& value);
    void setConstructor(const ASValue& value);
    bool getConstructor(ASValue* out) const;
    // Gives this object a new prototype built from a constructor's "prototype" member; returns it.
    ASObject* createProto(const ASValue& constructor);
    void setPrototype(ASObject* proto) {
        proto_ = proto;
        changeLayout();
    }
    bool instanceOf(ASObject* constructor);

    Player* getPlayer() const { return player_.get(); }
    int32_t getAliveStamp() const { return aliveStamp_; }
    void setAliveStamp(int32_t stamp) { aliveStamp_ = stamp; }
    ASObject* getThisPtr() const { return thisPtr_.get(); }
    void setThisPtr(ASObject* object) { thisPtr_ = object; }
    int memberCount() const;
    bool hasOwnMember(const String& name) const { return findMember(name) >= 0; }
    // Member flags = (flags & ~clear) | set, for one own member (when it exists) or for all of them.
    void changeMemberFlags(const String& name, uint8_t set, uint8_t clear);
    void changeAllMemberFlags(uint8_t set, uint8_t clear);
    // Empties the member table and every link (the Player's teardown, whose names go with it).
    void dropEverything();

    // Whether a site's entry was taken from this object as it is now, the built-in tables too.
    bool isCachedIn(const MemberCacheEntry& entry) const {
        return entry.layout == layout_ && entry.natives == builtinTablesStamp;
    }
    // Records this object's layout in `entry` and, when a lookup of `name` ends in its own table
    // without any other way in (a plain object without traits, no built-in member of that name), the
    // member; else no member: the long way answers. A property member is recorded too, for the
    // caller to read the long way.
    void cacheMember(const String& name, MemberCacheEntry* entry) const;

protected:
    // One line per member under the indent, as dump prints them.
    void dumpMembers(const String& indent) const;
    // Adds every object this one refers to and that is not yet marked to `pending`.
    virtual void markReferences(array<ASObject*>* pending);
    // Stamps an object reached by the marking; true when it still has to be walked.
    static bool markReached(ASObject* object);

private:
    // The permanent copy of a member name, through the Player's cache or the process-wide one.
    const String* intern(const String& name) const;
    int findMember(const String& name) const;
    // A new layout stamp: member sites that cached this object look it up again.
    void changeLayout() { layout_ = nextLayoutStamp(); }

    MemberTable* members_ = nullptr;
    smart_ptr<ASFunction> constructor_;
    weak_ptr<ASObject> thisPtr_;
    smart_ptr<ASObject> proto_;
    weak_ptr<Player> player_;
    int32_t aliveStamp_ = 0;
    uint64_t layout_;
    array<ASValue> slots_;
    smart_ptr<TraitSlots> traits_;
    weak_ptr<ASObject> classLink_;
};

} // namespace plume
