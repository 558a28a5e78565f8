#pragma once

namespace plume {

struct FunctionCall;

// The "call" method of native functions: runs the function with argument 0 as this and the rest as
// its arguments.
void nativeFunctionCall(const FunctionCall& call);

} // namespace plume
