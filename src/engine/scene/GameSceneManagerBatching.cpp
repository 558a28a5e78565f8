// GameSceneManager, part: the static batch of the island's decor.
#include "engine/scene/GameSceneManager.h"

#include "lumora/scene/EmptySceneNode.h"

using lumora::scene::ISceneNode;

namespace {

constexpr char kStaticBatchRootName[] = "staticBatchSceneNode";

} // namespace

bool GameSceneManager::InitStaticBatching() {
    if (staticBatchRoot_) staticBatchRoot_->remove();
    staticBatchRoot_ = new lumora::scene::CEmptySceneNode(-1);
    staticBatchRoot_->setName(kStaticBatchRootName);
    if (ISceneNode* root = getRootSceneNode()) root->addChild(staticBatchRoot_);
    return true;
}

void GameSceneManager::AddToStaticBatch(const boost::intrusive_ptr<ISceneNode>& node) {
    if (staticBatchRoot_ && node) staticBatchRoot_->addChild(node);
}

void GameSceneManager::ReleaseStaticBatch() {
    if (staticBatchRoot_) staticBatchRoot_->remove();
    staticBatchRoot_.reset();
}
