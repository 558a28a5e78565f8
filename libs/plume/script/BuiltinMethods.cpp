/*
 * Registers native functions as members of objects or of the built-in tables, and gives natives
 * small helpers for reading their call. Both installMethods overloads feed their lists entry by
 * entry to the matching setNative.
 */
#include "plume/script/BuiltinMethods.h"

#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/script/ASEnvironment.h"

#include <cfloat>
#include <cmath>

namespace plume {

namespace {

ASValue nativeValue(NativeFunction native) {
    ASValue value;
    value.setCppFunction(native);
    return value;
}

} // namespace

void setNative(ASObject* object, const char* name, NativeFunction native) {
    object->builtinMember(String(name), nativeValue(native));
}

void setNative(int table, const char* name, NativeFunction native) {
    setBuiltinMember(table, name, nativeValue(native));
}

void installMethods(ASObject* object, const BuiltinMethod* methods, size_t count) {
    for (size_t i = 0; i < count; ++i)
        setNative(object, methods[i].name, methods[i].native);
}

void installMethods(int table, const BuiltinMethod* methods, size_t count) {
    for (size_t i = 0; i < count; ++i)
        setNative(table, methods[i].name, methods[i].native);
}

Player* callerPlayer(const FunctionCall& call) {
    return call.env ? call.env->getPlayer() : nullptr;
}

float finiteFloat(double number) {
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined. NaN fails the comparison too, so NaN, infinity and 1e39 all give 0.
    return std::fabs(number) <= double(FLT_MAX) ? float(number) : 0.0f;
}

} // namespace plume
