/*
 * Maps argument numbers to stack slots: argument i lies i places below firstArgBottomIndex, and
 * whatever is out of range reads as undefined.
 */
#include "plume/FunctionCall.h"

#include "plume/script/ASEnvironment.h"

namespace plume {

namespace {

const ASValue kUndefined{};

} // namespace

const ASValue& FunctionCall::arg(int32_t i) const {
    if (!env || i < 0 || i >= nargs) return kUndefined;
    const int32_t index = firstArgBottomIndex - i;
    if (index < 0 || index >= env->stackSize()) return kUndefined;
    return env->bottom(index);
}

} // namespace plume
