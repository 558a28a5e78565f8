/*
 * Hands one target set and its notifications to all child animators, and filters that set before a
 * derived blender animates it.
 */
#include "lumora/collada/SceneNodeAnimatorBlender.h"

namespace lumora {
namespace collada {

void CSceneNodeAnimatorBlender::setTargets(scene::ISceneNode* node, CAnimationTargetSet* targets) {
    // The blender keeps the same set its children bind to.
    setTargetSet(targets);
    for (const auto& child : blender.animators)
        child->setTargets(node, targets);
}

void CSceneNodeAnimatorBlender::notifyTargets(void* argument, CAnimationTargetSet* targets) {
    for (const auto& child : blender.animators)
        child->notifyTargets(argument, targets);
}

void CSceneNodeAnimatorBlender::onAnimate(float dt, CAnimationTargetSet* targets) {
    if (!targets) return;
    applyAnimationFilter(*targets);
    animateTargets(dt, targets);
}

} // namespace collada
} // namespace lumora
