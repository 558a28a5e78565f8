// ASObject, part: target paths and members by name or standard id.
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASObject.h"

#include <cstring>

namespace plume {

namespace {

// Where the first segment of a relative path ends: the first '/', else the first '.' not followed by
// another '.' (so ".." and "a..b" stay whole).
size_t segmentEnd(const char* path, bool* slash) {
    const char* s = std::strchr(path, '/');
    *slash = s != nullptr;
    if (s) return size_t(s - path);
    const char* dot = std::strchr(path, '.');
    if (!dot || dot[1] == '.') return std::strlen(path);
    return size_t(dot - path);
}

ASObject* rootMovie(Player* player) {
    Root* root = player ? player->getRoot() : nullptr;
    return root ? root->getRootMovie() : nullptr;
}

} // namespace

bool ASObject::getNamedMember(const String& name, ASValue* out) {
    const int id = getStandardMemberId(name);
    if (id >= 0 && getStandardMember(id, out)) return true;
    return getMemberByName(name, out);
}

bool ASObject::setNamedMember(const String& name, const ASValue& value) {
    const int id = getStandardMemberId(name);
    if (id >= 0 && setStandardMember(id, value)) return true;
    return setMember(name, value);
}

ASObject* ASObject::findTarget(const char* path) {
    ASObject* object = this;
    smart_ptr<ASObject> held; // a member read on the way may be the only reference
    if (*path == '/') {
        object = rootMovie(getPlayer());
        ++path;
    }
    while (object && *path) {
        bool slash = false;
        const size_t end = segmentEnd(path, &slash);
        ASValue member;
        if (!object->getNamedMember(String(path, int(end)), &member)) return nullptr;
        if (member.isProperty()) member.callGetter(ASValue(object), &member);
        held = member.toObject();
        object = held.get();
        path += end;
        if (*path) ++path;
    }
    return object;
}

ASObject* ASObject::findTarget(const ASValue& value) {
    if (value.isString()) return findTarget(value.toString());
    return value.toObject();
}

} // namespace plume
