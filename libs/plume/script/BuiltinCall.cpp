/*
 * Lets scripts run a function with a chosen this. Each entry point checks the kind of function it
 * was called on and hands over to callShifted, which moves the arguments down by one on a stack of
 * its own. Script and ActionScript 3 functions then go through call_method, while natives are
 * invoked directly.
 */
#include "plume/script/BuiltinCall.h"

#include "plume/FunctionCall.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

// Runs `function` with argument 0 of the call as this (null unless an object) and the others as its
// arguments, on a temporary environment of the caller's Player.
void callShifted(const FunctionCall& call, ASFunction* function, bool native) {
    const smart_ptr<ASObject> held(function);
    ASEnvironment env(call.env ? call.env->getPlayer() : nullptr);
    // Pushed from last to first, so the old argument 1 ends on top as the new argument 0. For
    // three arguments (obj, 7, 8) the stack holds 8, 7, the count passed on is 2 and the first
    // index is 1.
    for (int32_t i = call.nargs - 1; i >= 1; --i)
        env.push(call.arg(i));
    const ASValue self(call.arg(0).toObject());
    if (!native) {
        call_method(call.result, ASValue(static_cast<ASObject*>(function)), &env, self, call.nargs - 1,
                    env.stackSize() - 1, "call");
        return;
    }
    // Unlike call_method, this path leaves the result as the caller set it until the native writes
    // it, and passes on the caller's name.
    FunctionCall shifted;
    shifted.result = call.result;
    shifted.thisPtr = self.toObject();
    shifted.thisValue = &self;
    shifted.env = &env;
    shifted.nargs = call.nargs - 1;
    shifted.firstArgBottomIndex = env.stackSize() - 1;
    shifted.name = call.name;
    (*function)(shifted);
}

} // namespace

void nativeFunctionCall(const FunctionCall& call) {
    ASObject* function = call.thisPtr;
    if (!function || !function->is(CLASS_CPP_FUNCTION) || call.nargs < 1) return;
    callShifted(call, static_cast<ASFunction*>(function), true);
}

void scriptFunctionCall(const FunctionCall& call) {
    ASObject* called = call.thisPtr;
    // The function to run is the this of the called object, not the called object itself.
    ASObject* function = called ? called->getThisPtr() : nullptr;
    if (!function || !function->is(CLASS_SCRIPT_FUNCTION) || call.nargs < 1) return;
    callShifted(call, static_cast<ASFunction*>(function), false);
}

void as3FunctionCall(const FunctionCall& call) {
    ASObject* function = call.thisPtr;
    if (!function || !(function->is(CLASS_AS3_FUNCTION) || function->is(CLASS_AS3_FUNCTION_BINDING)) ||
        call.nargs < 1)
        return;
    callShifted(call, static_cast<ASFunction*>(function), false);
}

} // namespace plume
