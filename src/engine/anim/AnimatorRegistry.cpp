#include "engine/anim/AnimatorRegistry.h"

#include "engine/anim/GameAnimator.h"
#include "lumora/scene/ISceneNode.h"

AnimatorRegistry& AnimatorRegistry::GetInstance() {
    static AnimatorRegistry registry;
    return registry;
}

void AnimatorRegistry::Add(GameAnimator* animator) {
    live_.insert(animator);
}

void AnimatorRegistry::Remove(GameAnimator* animator) {
    live_.erase(animator);
}

void AnimatorRegistry::MarkFinished(GameAnimator* animator) {
    finished_.insert(animator);
}

void AnimatorRegistry::UnmarkFinished(GameAnimator* animator) {
    finished_.erase(animator);
}

void AnimatorRegistry::PurgeFinished() {
    while (!finished_.empty()) {
        GameAnimator* animator = *finished_.begin();
        finished_.erase(finished_.begin());
        // Both are held across the detach: the animator may hold the node's last reference and the
        // node the animator's, and the node still walks its list after the animator lets go.
        boost::intrusive_ptr<lumora::scene::ISceneNode> node = animator->GetNode();
        if (!node) continue;
        const boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> held(animator);
        node->removeAnimator(held);
    }
}

bool AnimatorRegistry::IsLive(const GameAnimator* animator) const {
    return live_.count(const_cast<GameAnimator*>(animator)) != 0;
}

bool AnimatorRegistry::IsFinished(const GameAnimator* animator) const {
    return finished_.count(const_cast<GameAnimator*>(animator)) != 0;
}
