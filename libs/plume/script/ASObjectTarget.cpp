// ASObject, part: target paths and members by name or standard id.
#include "plume/base/String.h"
#include "plume/display/TargetPaths.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASObject.h"

namespace plume {

bool ASObject::setNamedMember(const String& name, const ASValue& value) {
    const int id = getStandardMemberId(name);
    if (id >= 0 && setStandardMember(id, value)) return true;
    return setMember(name, value);
}

ASObject* ASObject::findTarget(const char* path) {
    return plume::findTarget(this, path);
}

ASObject* ASObject::findTarget(const ASValue& value) {
    if (value.isString()) return findTarget(value.toString());
    return value.toObject();
}

} // namespace plume
