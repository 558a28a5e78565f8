#include "engine/scene/GameRootSceneNode.h"

#include "core/memory/GameNew.h"
#include "lumora/scene/SceneNodeFlags.h"

#include <algorithm>
#include <limits>

namespace {

std::list<GameRootSceneNode*>& rootNodes() {
    static std::list<GameRootSceneNode*> list;
    return list;
}

// Animation takes whole milliseconds; the gathered time is never negative or past the range.
uint32_t wholeMilliseconds(float time) {
    constexpr float kLargest = static_cast<float>(std::numeric_limits<uint32_t>::max() / 2);
    return static_cast<uint32_t>(std::clamp(time, 0.0f, kLargest));
}

} // namespace

GameRootSceneNode::GameRootSceneNode(const lumora::collada::CColladaDatabase& database, int32_t id)
    : CRootSceneNode(database, id), listed_(rootNodes().insert(rootNodes().end(), this)) {}

boost::intrusive_ptr<lumora::collada::CRootSceneNode>
GameRootSceneNode::Create(const lumora::collada::CColladaDatabase& database) {
    return GAME_NEW GameRootSceneNode(database);
}

GameRootSceneNode::~GameRootSceneNode() {
    rootNodes().erase(listed_);
}

const std::list<GameRootSceneNode*>& GameRootSceneNode::GetRootNodes() {
    return rootNodes();
}

void GameRootSceneNode::animateAnimators(uint32_t timeMs) {
    if (throttle_.Decide(static_cast<float>(timeMs)))
        CRootSceneNode::animateAnimators(wholeMilliseconds(throttle_.TakeAccumulated()));
}

void PauseAnimatedNodes(bool pause) {
    const int32_t mode = pause ? GameRootSceneNode::EAM_DEFERRED : GameRootSceneNode::EAM_IMMEDIATE;
    const uint32_t culling = pause ? lumora::scene::EAC_FRUSTUM_BOX : lumora::scene::EAC_OFF;
    for (GameRootSceneNode* root : GameRootSceneNode::GetRootNodes()) {
        root->setAnimationMode(mode);
        // The root keeps a culling mode of its own beside the node's.
        root->setAutomaticCulling(0, culling);
        root->lumora::scene::ISceneNode::setAutomaticCulling(0, culling);
    }
}
