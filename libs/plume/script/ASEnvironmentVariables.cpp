// ASEnvironment, part: variables by name and path, locals and the target.
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/display/TargetPaths.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

// Null when the player, its root or the root movie is absent.
ASObject* rootMovie(Player* player) {
    Root* root = player ? player->getRoot() : nullptr;
    return root ? root->getRootMovie() : nullptr;
}

} // namespace

void ASEnvironment::declareLocal(const String& name) {
    // Declaring a name again in the same call keeps its present value.
    if (findLocal(name, false) < 0) addLocal(name, ASValue());
}

// Walks from the newest slot down. With the slots "a", "" and "b", looking for "a" in the current
// call stops at the marker and gives -1, while the whole-stack search steps over it and gives 0.
int ASEnvironment::findLocal(const String& name, bool wholeStack) const {
    for (int i = localFrames_.size() - 1; i >= 0; --i) {
        const String& slot = localFrames_[i].name;
        if (slot.length() == 0) {
            if (!wholeStack) return -1;
            continue;
        }
        if (std::strcmp(slot.c_str(), name.c_str()) == 0) return i;
    }
    return -1;
}

Character* ASEnvironment::getTarget() const {
    ASObject* target = target_.get();
    // The class test must come before the cast, since a target may be any script object.
    return target && target->is(CLASS_CHARACTER) ? static_cast<Character*>(target) : nullptr;
}

ASObject* ASEnvironment::findTarget(const ASValue& value) const {
    ASObject* target = target_.get();
    // An object value names itself, so it is found even when there is no target.
    if (value.isObject()) return value.toObject();
    return target ? target->findTarget(value) : nullptr;
}

void ASEnvironment::setTargetByValue(const ASValue& value, Character* start) {
    // The empty string is handled before any lookup, as it means a return to the start and not a
    // path.
    if (value.isString() && value.toString()[0] == '\0') {
        setTarget(start);
        return;
    }
    if (!value.isString() && !value.isObject()) return;
    ASObject* found = findTarget(value);
    // A path that finds nothing, or finds something other than a display object, leaves the target
    // as it was.
    if (found && found->is(CLASS_CHARACTER)) setTarget(found);
}

ASValue ASEnvironment::getVariable(const String& path, const WithStack& with, int* withIndex) const {
    if (withIndex) *withIndex = -1;
    if (!path.hasPathSeparator()) return getVariableRaw(path, with, withIndex); // a plain name
    String objectPath, variable;
    // A name that has a separator but does not split into object and variable is looked up whole,
    // as a plain name.
    if (!parsePath(path, &objectPath, &variable)) return getVariableRaw(path, with, withIndex);
    ASObject* target = target_.get();
    ASObject* object = target ? target->findTarget(objectPath.c_str()) : nullptr;
    Player* player = player_.get();
    // The target's view of the path comes first and the global object is only the fallback. The
    // with-stack plays no part once a path has been split.
    if (!object && player) object = player->getGlobal()->findTarget(objectPath.c_str());
    ASValue value;
    if (object && !object->getNamedMember(variable, &value)) value.setUndefined();
    return value;
}

// The first holder of the name wins: with entries from the innermost out, locals, target members,
// special names, then the global object. A local or a target member called "_root" therefore hides
// the special name.
ASValue ASEnvironment::getVariableRaw(const String& name, const WithStack& with, int* withIndex) const {
    if (withIndex) *withIndex = -1;
    ASValue value;
    for (int i = with.size() - 1; i >= 0; --i) {
        ASObject* object = with[i].object.get();
        if (object && object->getNamedMember(name, &value)) {
            if (withIndex) *withIndex = i;
            return value;
        }
    }
    // Searches past the call markers, so the locals of outer calls on this environment are visible
    // too.
    const int local = findLocal(name, true);
    if (local >= 0) return localFrames_[local].value;
    if (ASObject* target = target_.get())
        if (target->getNamedMember(name, &value)) return value;
    Player* player = player_.get();
    const char* text = name.c_str();
    if (std::strcmp(text, "this") == 0) {
        // A target that is not a display object gives a null object here.
        value.setObject(getTarget());
    } else if (std::strcmp(text, "_root") == 0 || std::strcmp(text, "_level0") == 0) {
        value.setObject(rootMovie(player));
    } else if (std::strcmp(text, "_global") == 0) {
        value.setObject(player ? player->getGlobal() : nullptr);
    } else if (std::strcmp(text, "stage") == 0) {
        value.setObject(player ? player->getStage() : nullptr);
    } else if (!player || !player->getGlobal()->getNamedMember(name, &value)) {
        value.setUndefined();
    }
    return value;
}

void ASEnvironment::setVariable(const String& path, const ASValue& value, const WithStack& with) {
    String objectPath, variable;
    if (!path.hasPathSeparator() || !parsePath(path, &objectPath, &variable)) {
        setVariableRaw(path, value, with);
        return;
    }
    ASObject* target = target_.get();
    ASObject* object = target ? target->findTarget(objectPath.c_str()) : nullptr;
    // Unlike the read, a path write does not try the global object; when the path does not lead to
    // a display object, the value is dropped.
    if (object && object->is(CLASS_CHARACTER)) object->setNamedMember(variable, value);
}

void ASEnvironment::setVariableRaw(const String& name, const ASValue& value, const WithStack& with) {
    ASValue existing;
    for (int i = with.size() - 1; i >= 0; --i) {
        ASObject* object = with[i].object.get();
        // A with entry takes the write only if it already has the member. Otherwise an assignment
        // inside a with block passes on to an existing local, then to the target, and becomes a
        // new local only when there is no target.
        if (object && object->getNamedMember(name, &existing)) {
            object->setNamedMember(name, value);
            return;
        }
    }
    const int local = findLocal(name, true);
    if (local >= 0) {
        localFrames_[local].value = value;
        return;
    }
    if (ASObject* target = target_.get()) {
        target->setNamedMember(name, value);
        return;
    }
    addLocal(name, value);
}

} // namespace plume
