#pragma once

namespace plume {
struct FunctionCall;
}

// The developer menu's object: its buttons' labels, the build's version and whether the monster and
// combat buttons apply to the current mode.
void NativeGetDebugInfo(const plume::FunctionCall& call);
