/*
 * Turns a function value, or a method looked up by name, into a FunctionCall and runs it. All the
 * routes end in call_method, which expects the arguments already on the environment's stack, with
 * argument 0 at the highest index.
 */
#include "plume/script/CallMethod.h"

#include "plume/FunctionCall.h"
#include "plume/base/Log.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASObject.h"

namespace plume {

namespace {

void reportNotCallable(const ASValue& function, const char* name) {
    if (function.isUndefined())
        logError("error in call_method(): method '%s' is undefined\n", name);
    else
        logError("error in call_method(): method '%s' is not a function\n", name);
}

} // namespace

void call_method(ASValue* result, const ASValue& function, ASEnvironment* env, const ASValue& thisValue,
                 int32_t nargs, int32_t firstArgBottomIndex, const char* name) {
    // Cleared before anything is read, so result must not be the same object as function or
    // thisValue. It also means a failed call leaves undefined.
    result->setUndefined();
    ASFunction* callee = function.toFunction();
    if (!callee) {
        reportNotCallable(function, name);
        return;
    }
    const smart_ptr<ASFunction> held(callee); // the call may drop the last other reference
    FunctionCall call;
    call.result = result;
    call.thisPtr = thisValue.toObject();
    call.thisValue = &thisValue;
    call.env = env;
    call.nargs = nargs;
    call.firstArgBottomIndex = firstArgBottomIndex;
    call.name = name;
    (*callee)(call);
}

void call_method_by_name(ASValue* result, ASEnvironment* env, ASObject* thisObject, const char* name,
                         const ASValue* args, int32_t count) {
    // The height to return to. With 5 values on the stack and 3 arguments, these take indexes 5 to
    // 7, argument 0 is at 7, and dropTo(5) removes them along with anything the callee left above.
    const int before = env->stackSize();
    for (int32_t i = count - 1; i >= 0; --i)
        env->push(args[i]);
    ASValue method;
    const String methodName(name);
    const ASValue self(thisObject);
    // A failed lookup still goes on to call_method, which logs the method as undefined.
    if (!self.getMember(methodName, &method)) method.setUndefined();
    call_method(result, method, env, self, count, env->stackSize() - 1, name);
    env->dropTo(before);
}

void call_in_fresh_environment(ASObject* self, ASFunction* function, const char* name) {
    ASEnvironment env(self->getPlayer());
    ASValue result;
    call_method(&result, ASValue(static_cast<ASObject*>(function)), &env, ASValue(self), 0,
                env.stackSize() - 1, name);
}

} // namespace plume
