#pragma once

#include "plume/ASValue.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASObject.h"

#include <cstddef>

namespace plume {

// One native of a built-in class: the member name and the function.
struct BuiltinMethod {
    const char* name;
    NativeFunction native;
};

// Stores a native as a hidden (don't-enumerate) member of the object.
void setNative(ASObject* object, const char* name, NativeFunction native);
// Stores a native in one of the Player's built-in member tables (BUILTIN_*).
void setNative(int table, const char* name, NativeFunction native);

void installMethods(ASObject* object, const BuiltinMethod* methods, size_t count);
void installMethods(int table, const BuiltinMethod* methods, size_t count);
template <typename Target, size_t N> void installMethods(Target target, const BuiltinMethod (&methods)[N]) {
    installMethods(target, methods, N);
}

// The call's `this` when it is of the class T (its kClassId), else null.
template <typename T> T* thisOf(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(T::kClassId) ? static_cast<T*>(call.thisPtr) : nullptr;
}

// The Player of the calling environment, which objects made by the call belong to.
Player* callerPlayer(const FunctionCall& call);

// A number as a float; what is not a finite float becomes 0.
float finiteFloat(double number);
inline float finiteFloat(const ASValue& value) {
    return finiteFloat(value.toNumber());
}

} // namespace plume
