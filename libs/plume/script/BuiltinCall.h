#pragma once

namespace plume {

struct FunctionCall;

// The "call" methods of native and script functions: run the function with argument 0 as this and the
// rest as its arguments.
void nativeFunctionCall(const FunctionCall& call);
void scriptFunctionCall(const FunctionCall& call);
// The same for ActionScript 3 methods and method closures.
void as3FunctionCall(const FunctionCall& call);

} // namespace plume
