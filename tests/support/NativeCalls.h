#pragma once

#include "plume/ASValue.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASEnvironment.h"

#include <vector>

namespace testsupport {

// Calls of the game's natives as a movie makes them: the arguments on the stack, the first on its
// top, and the result in `result`.
class NativeCalls {
public:
    plume::FunctionCall operator()(const std::vector<plume::ASValue>& arguments) {
        env.dropTo(0);
        for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
            env.push(*argument);
        plume::FunctionCall call;
        call.result = &result;
        call.env = &env;
        call.nargs = int32_t(arguments.size());
        call.firstArgBottomIndex = env.stackSize() - 1;
        return call;
    }

    plume::ASEnvironment env{nullptr};
    plume::ASValue result;
};

} // namespace testsupport
