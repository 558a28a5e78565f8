#pragma once

#include "plume/ASValue.h"

#include <cstdint>
#include <vector>

namespace plume {

// The record a native receives: its result, and its arguments on the caller's value stack, argument
// n at the stack index (first-argument index - n).
struct FunctionCall {
    ASValue* result = nullptr;
    std::vector<ASValue>* stack = nullptr;
    int32_t argumentCount = 0;
    int32_t firstArgumentIndex = 0;

    // Argument n, or undefined when the call has fewer or the stack lacks it.
    const ASValue& arg(int32_t n) const;
};

using NativeFunction = void (*)(const FunctionCall& call);

} // namespace plume
