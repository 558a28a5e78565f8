/*
 * Functions keep their "prototype" object in a field outside the member table and answer for it
 * through the standard-member calls, so both collector passes are extended here to cover it:
 * markReferences reaches it, and clearRefs drops it once its stamp is stale.
 */
#include "plume/script/ASFunction.h"

#include "plume/player/StandardMembers.h"
#include "plume/script/ClassIds.h"

#include <cstdio>

namespace plume {

namespace {

constexpr int kFunctionTextSize = 50;

} // namespace

ASFunction::ASFunction(Player* player) : ASObject(player), prototype_(new ASObject(player)) {
    setThisPtr(this);
}

bool ASFunction::is(int classId) const {
    return classId == CLASS_FUNCTION || ASObject::is(classId);
}

const char* ASFunction::toString() {
    // One buffer serves all function objects, so the text lasts only until the next call.
    static char text[kFunctionTextSize];
    std::snprintf(text, sizeof text, "<function 0x%p>", static_cast<void*>(this));
    return text;
}

bool ASFunction::setStandardMember(int id, const ASValue& value) {
    if (id != MEMBER_PROTOTYPE) return false;
    // A value that holds no object clears the prototype and still counts as handled.
    prototype_ = value.toObject();
    return true;
}

bool ASFunction::getStandardMember(int id, ASValue* out) {
    if (id != MEMBER_PROTOTYPE) return false;
    out->setObject(prototype_.get());
    return true;
}

void ASFunction::clearRefs(int32_t stamp) {
    ASObject::clearRefs(stamp);
    if (prototype_ && prototype_->getAliveStamp() < stamp) prototype_ = nullptr;
}

void ASFunction::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    if (markReached(prototype_.get())) pending->push_back(prototype_.get());
}

} // namespace plume
