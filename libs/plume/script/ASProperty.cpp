/*
 * Runs a property's accessors as ordinary function calls. Each method builds a FunctionCall that
 * points to locals of the method, so those must live until the call returns, and each holds its
 * own reference to the function meanwhile. A missing accessor makes the call do nothing.
 */
#include "plume/script/ASProperty.h"

#include "plume/FunctionCall.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASFunction.h"

namespace plume {

ASProperty::ASProperty(const ASValue& getter, const ASValue& setter)
    : getter_(getter.toFunction()), setter_(setter.toFunction()) {}

ASProperty::~ASProperty() = default;

void ASProperty::get(ASObject* target, ASValue* out) {
    if (!getter_) return;
    smart_ptr<ASFunction> getter = getter_; // the call may replace the property
    // A null target is allowed; the environment then has no player.
    ASEnvironment env(target ? target->getPlayer() : nullptr);
    const ASValue self(target);
    FunctionCall call;
    call.result = out;
    call.thisPtr = target;
    call.thisValue = &self;
    call.env = &env;
    call.name = "get";
    (*getter)(call);
}

void ASProperty::set(ASObject* target, const ASValue& value) {
    if (!setter_) return;
    smart_ptr<ASFunction> setter = setter_;
    ASEnvironment env(target ? target->getPlayer() : nullptr);
    env.push(value);
    const ASValue self(target);
    ASValue discarded;
    FunctionCall call;
    call.result = &discarded;
    call.thisPtr = target;
    call.thisValue = &self;
    call.env = &env;
    call.nargs = 1;
    // The value was pushed last, so it sits on top: index 0 if the stack was empty before.
    call.firstArgBottomIndex = env.stackSize() - 1;
    call.name = "set";
    (*setter)(call);
}

void ASProperty::callGetter(const ASValue& thisValue, ASValue* out) {
    if (!getter_) return;
    smart_ptr<ASFunction> getter = getter_;
    // No environment is set here, so a getter run this way must not count on one.
    FunctionCall call;
    call.result = out;
    call.thisPtr = thisValue.toObject();
    call.thisValue = &thisValue;
    call.name = "get";
    (*getter)(call);
}

} // namespace plume
