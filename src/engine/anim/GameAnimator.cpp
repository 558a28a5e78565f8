#include "engine/anim/GameAnimator.h"

#include "engine/anim/AnimatorRegistry.h"

GameAnimator::GameAnimator() {
    AnimatorRegistry::GetInstance().Add(this);
}

GameAnimator::~GameAnimator() {
    AnimatorRegistry& registry = AnimatorRegistry::GetInstance();
    registry.Remove(this);
    // An animator taken off its node by someone other than the purge must not stay behind for it.
    registry.UnmarkFinished(this);
}

void GameAnimator::onAttach(lumora::scene::ISceneNode* node) {
    node_ = node;
}

void GameAnimator::onDetach(lumora::scene::ISceneNode* node) {
    node_.reset();
}

void GameAnimator::MarkFinished() {
    AnimatorRegistry::GetInstance().MarkFinished(this);
}
