#pragma once

#include "plume/FunctionCall.h"
#include "plume/display/SpriteInstance.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"

namespace plume {

// Script depths count from here in the display list.
constexpr int kScriptDepthOffset = 0x4000;

// A movie clip through the display object interface; what the frame methods need.
inline Character* asClipCharacter(ASObject* object) {
    return object && object->is(CLASS_SPRITE_INSTANCE) ? static_cast<Character*>(object) : nullptr;
}

// `this` when it is a movie clip, else the environment's target when that is one.
inline Character* targetClipCharacter(const FunctionCall& call) {
    if (Character* clip = asClipCharacter(call.thisPtr)) return clip;
    return call.env ? asClipCharacter(call.env->getTarget()) : nullptr;
}

inline SpriteInstance* asClip(ASObject* object) {
    return static_cast<SpriteInstance*>(asClipCharacter(object));
}

// The same as a SpriteInstance, for the methods of its children and canvas.
inline SpriteInstance* targetClip(const FunctionCall& call) {
    return static_cast<SpriteInstance*>(targetClipCharacter(call));
}

} // namespace plume
