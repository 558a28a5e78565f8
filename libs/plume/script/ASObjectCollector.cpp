// ASObject, part: the collector's marking and sweeping.
#include "plume/player/Player.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASObject.h"
#include "plume/script/MemberTable.h"

namespace plume {

namespace {

bool isBelow(const ASObject* object, int32_t stamp) {
    return object && object->getAliveStamp() < stamp;
}

// Unreachable objects lose their references: object values become undefined, properties are unbound.
void clearValue(ASValue& value, int32_t stamp) {
    if (value.isObject() && isBelow(value.toObject(), stamp))
        value.setUndefined();
    else if (value.isProperty() && isBelow(value.getPropertyTarget(), stamp))
        value.setPropertyTarget(nullptr);
}

} // namespace

bool ASObject::markReached(ASObject* object) {
    if (!object) return false;
    Player* player = object->player_.get();
    if (!player) {
        // The highest stamp is below no other, so clearRefs never drops such an object; it is not
        // walked either.
        object->aliveStamp_ = kAlwaysAlive;
        return false;
    }
    // A current stamp means this pass has been here already, which is what ends a cycle such as a
    // to b to a.
    if (object->aliveStamp_ >= player->getStamp()) return false;
    object->aliveStamp_ = player->getStamp();
    return true;
}

void ASObject::thisAlive() {
    if (!markReached(this)) return;
    array<ASObject*> pending;
    pending.push_back(this);
    // Objects are stamped before they are pushed, so each enters the list at most once per pass.
    while (!pending.empty()) {
        ASObject* object = pending.back();
        pending.pop_back();
        object->markReferences(&pending);
    }
}

// An override calls this first and then adds the references it holds itself, as ASFunction does.
// Weak links are not followed.
void ASObject::markReferences(array<ASObject*>* pending) {
    auto reach = [pending](ASObject* object) {
        if (markReached(object)) pending->push_back(object);
    };
    if (members_)
        for (auto& entry : *members_)
            reach(entry.value.toObject());
    for (const ASValue& slot : slots_)
        reach(slot.toObject());
    reach(proto_.get());
    reach(constructor_.get());
}

// With stamp 7, objects marked 7 stay and those at 6 are dropped. Values are cleared in place, so
// cached entries remain usable; losing the prototype changes where lookups end and needs a new
// layout.
void ASObject::clearRefs(int32_t stamp) {
    if (members_)
        for (auto& entry : *members_)
            clearValue(entry.value, stamp);
    for (ASValue& slot : slots_)
        clearValue(slot, stamp);
    if (isBelow(proto_.get(), stamp)) {
        proto_ = nullptr;
        changeLayout();
    }
    if (isBelow(constructor_.get(), stamp)) constructor_ = nullptr;
}

} // namespace plume
