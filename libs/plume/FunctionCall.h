#pragma once

#include "plume/ASValue.h"

#include <cstdint>

namespace plume {

class ASEnvironment;

// The record of one call. Argument i is the element (firstArgBottomIndex - i) of env's stack: the
// arguments are pushed last first, so argument 0 is nearest the top.
struct FunctionCall {
    ASValue* result = nullptr;
    ASObject* thisPtr = nullptr;
    const ASValue* thisValue = nullptr;
    ASEnvironment* env = nullptr;
    int32_t nargs = 0;
    int32_t firstArgBottomIndex = 0;
    const char* name = "???";

    // Argument i, or undefined when the call has fewer or the stack lacks it.
    const ASValue& arg(int32_t i) const;
};

} // namespace plume
