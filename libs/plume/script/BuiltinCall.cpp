#include "plume/script/BuiltinCall.h"

#include "plume/FunctionCall.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"

namespace plume {

void nativeFunctionCall(const FunctionCall& call) {
    ASObject* function = call.thisPtr;
    if (!function || !function->is(CLASS_CPP_FUNCTION) || call.nargs < 1) return;
    const smart_ptr<ASObject> held(function);
    ASEnvironment env(call.env ? call.env->getPlayer() : nullptr);
    for (int32_t i = call.nargs - 1; i >= 1; --i)
        env.push(call.arg(i));
    const ASValue self(call.arg(0).toObject());
    FunctionCall shifted;
    shifted.result = call.result;
    shifted.thisPtr = self.toObject();
    shifted.thisValue = &self;
    shifted.env = &env;
    shifted.nargs = call.nargs - 1;
    shifted.firstArgBottomIndex = env.stackSize() - 1;
    shifted.name = call.name;
    (*static_cast<ASCppFunction*>(function))(shifted);
}

} // namespace plume
