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
    // Calls from a movie of that player (none: from a movie whose player is gone).
    explicit NativeCalls(plume::Player* player = nullptr) : env(player) {}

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

    plume::ASEnvironment env;
    plume::ASValue result;
};

} // namespace testsupport
