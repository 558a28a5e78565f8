/*
 * Wraps a native callback so that script can call it like any function; with a null callback the
 * call does nothing and leaves the result untouched.
 */
#include "plume/script/ASCppFunction.h"

#include "plume/player/Natives.h"
#include "plume/script/ClassIds.h"

namespace plume {

bool ASCppFunction::is(int classId) const {
    return classId == CLASS_CPP_FUNCTION || ASFunction::is(classId);
}

bool ASCppFunction::getMemberByName(const String& name, ASValue* out) {
    return getBuiltinMember(BUILTIN_NATIVE_FUNCTION, name, out) || ASFunction::getMemberByName(name, out);
}

void ASCppFunction::operator()(const FunctionCall& call) {
    if (native_) native_(call);
}

} // namespace plume
