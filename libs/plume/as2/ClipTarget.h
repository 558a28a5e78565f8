#pragma once

#include "plume/FunctionCall.h"
#include "plume/display/SpriteInstance.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"

namespace plume {

// Script depths count from here in the display list.
constexpr int kScriptDepthOffset = 0x4000;

inline SpriteInstance* asClip(ASObject* object) {
    return object && object->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(object) : nullptr;
}

// `this` when it is a movie clip, else the environment's target when that is one.
inline SpriteInstance* targetClip(const FunctionCall& call) {
    if (SpriteInstance* clip = asClip(call.thisPtr)) return clip;
    return call.env ? asClip(call.env->getTarget()) : nullptr;
}

} // namespace plume
