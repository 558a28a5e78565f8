#pragma once

#include <string>

namespace plume {
class ASValue;
}

namespace testsupport {

// A script value as JSON, indented by two blanks a level: arrays in their order, an object's members by
// name in byte order (the player's member table has an order of its own). An undefined value is
// written as the bare word undefined, so that a member meant to be absent cannot pass for one; a
// function as "[function]"; nesting past 32 levels as "[deeper]".
std::string ScriptValueJson(const plume::ASValue& value);

} // namespace testsupport
