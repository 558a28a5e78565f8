#pragma once

#include <cstdint>

namespace plume {

class ASEnvironment;
class ASFunction;
class ASObject;
class ASValue;

// Calls a function value with `nargs` arguments on env's stack, argument 0 at firstArgBottomIndex;
// the result starts undefined. A value that is not a function is logged as an error.
void call_method(ASValue* result, const ASValue& function, ASEnvironment* env, const ASValue& thisValue,
                 int32_t nargs, int32_t firstArgBottomIndex, const char* name);
// Pushes the arguments, calls the object's method of that name and pops them again.
void call_method_by_name(ASValue* result, ASEnvironment* env, ASObject* thisObject, const char* name,
                         const ASValue* args, int32_t count);
// Calls a function without arguments on `self` in a fresh environment of self's Player (entry and
// frame scripts, bound constructors).
void call_in_fresh_environment(ASObject* self, ASFunction* function, const char* name);

} // namespace plume
