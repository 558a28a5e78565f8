/*
 * Walks dotted paths through script objects one member at a time. The readers share parentOf,
 * which stops one step short of the end and hands over the last name. That lets hasScriptMember
 * report whether the lookup itself succeeded, which the value alone would not show.
 */
#include "support/ScriptMembers.h"

#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"

#include <sstream>

namespace testsupport {

namespace {

// The holder of the path's last member and that member's name.
plume::ASValue parentOf(const plume::ASValue& holder, const std::string& path, std::string& last) {
    plume::ASValue current = holder;
    std::istringstream names(path);
    std::string name;
    bool first = true;
    while (std::getline(names, name, '.')) {
        // Each name is looked up one round late, so the last one stays for the caller: for
        // "packages.0.uid" the loop resolves packages, then 0, and returns that element with last
        // set to "uid".
        if (!first) {
            plume::ASValue next;
            plume::ASObject* object = current.toObject();
            if (!object || !object->getMemberByName(plume::String(last.c_str()), &next))
                return plume::ASValue();
            current = next;
        }
        last = name;
        first = false;
    }
    return current;
}

} // namespace

plume::ASValue scriptMember(const plume::ASValue& holder, const std::string& path) {
    std::string last;
    const plume::ASValue parent = parentOf(holder, path, last);
    plume::ASValue value;
    if (plume::ASObject* object = parent.toObject())
        object->getMemberByName(plume::String(last.c_str()), &value);
    return value;
}

bool hasScriptMember(const plume::ASValue& holder, const std::string& path) {
    std::string last;
    const plume::ASValue parent = parentOf(holder, path, last);
    plume::ASValue value;
    plume::ASObject* object = parent.toObject();
    return object && object->getMemberByName(plume::String(last.c_str()), &value);
}

std::string scriptText(const plume::ASValue& value) {
    return value.toString();
}

int scriptLength(const plume::ASValue& holder, const std::string& path) {
    // An empty path means that the holder itself is the list.
    const plume::ASValue list = path.empty() ? holder : scriptMember(holder, path);
    auto* array = dynamic_cast<plume::ASArray*>(list.toObject());
    // A value that is not an array gives -1, which keeps it apart from an empty array with its 0.
    return array ? array->size() : -1;
}

} // namespace testsupport
