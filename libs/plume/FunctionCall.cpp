#include "plume/FunctionCall.h"

namespace plume {

namespace {

const ASValue kUndefined;

} // namespace

const ASValue& FunctionCall::arg(int32_t n) const {
    if (!stack || n < 0 || n >= argumentCount) return kUndefined;
    const int64_t index = int64_t(firstArgumentIndex) - n;
    if (index < 0 || index >= int64_t(stack->size())) return kUndefined;
    return (*stack)[size_t(index)];
}

} // namespace plume
