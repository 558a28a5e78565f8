#include "engine/scene/GameParticleSystemSceneNode.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SViewFrustum.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeFlags.h"

namespace {

constexpr int kOutside = 0;

} // namespace

void GameParticleSystemSceneNode::animateAnimators(uint32_t timeMs) {
    const bool animates = throttle_.Decide(static_cast<float>(timeMs));
    widenRunningBounds();
    if (outOfView()) return;
    if (animates) CParticleSystemSceneNode::animateAnimators(throttle_.TakeWholeMilliseconds());
}

void GameParticleSystemSceneNode::widenRunningBounds() {
    const lumora::core::aabbox3df& current = getAbsoluteBoundingBox();
    if (!boundsValid_) {
        bounds_ = current;
        boundsValid_ = true;
        return;
    }
    ++frameCount_;
    bounds_.addInternalBox(current);
    if (frameCount_ % kBoundsRestartFrames == 0) boundsValid_ = false;
}

// With a camera the node culls by the frustum from now on (other modes keep their frustum bit set).
bool GameParticleSystemSceneNode::outOfView() {
    lumora::scene::CSceneManager* manager = getSceneManager();
    lumora::scene::CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    if (!camera) return false;
    const uint32_t mode = getAutomaticCulling(0) | lumora::scene::EAC_FRUSTUM_BOX;
    setAutomaticCulling(0, mode);
    // A system without particles has no bounds yet: it must animate to get any.
    if (mode != lumora::scene::EAC_FRUSTUM_BOX || bounds_.isEmpty()) return false;
    return camera->getFrustum().intersectsEx(bounds_) == kOutside;
}
