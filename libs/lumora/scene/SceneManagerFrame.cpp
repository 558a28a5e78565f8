// CSceneManager, part: the frame: animation, the active camera, culling and registering the
// subtrees, and drawAll.
#include "lumora/core/Timer.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeWalk.h"

#include <algorithm>

namespace lumora {
namespace scene {
namespace {

// The step that asks for the engine's virtual clock instead of an elapsed time.
constexpr float kMeasureStep = -123456.0f;
// Upper bound for deltaTime_, so that one long gap between frames reaches the animation pass and
// the IK animators as a step of 100 at most.
constexpr float kLongestStep = 100.0f;
// The largest float below 2^32: times beyond it reach the animators as the largest time they take.
constexpr float kLatestTime = 4294967040.0f;

} // namespace

// Does nothing without both an active camera and a culler. The culler's counts are added to the
// frame's totals rather than assigned, so several calls between two counter resets sum up.
void CSceneManager::cullSubtree(const boost::intrusive_ptr<ISceneNode>& start) {
    if (!activeCamera_ || !culler_) return;
    culler_->cull(this, start);
    visitedNodes_ += culler_->getVisitedCount();
    testedNodes_ += culler_->getTestedCount();
    culledNodes_ += culler_->getCulledCount();
}

void CSceneManager::cullSubtrees(const NodeList& starts) {
    if (!activeCamera_ || !culler_) return;
    culler_->cullList(this, starts);
    visitedNodes_ += culler_->getVisitedCount();
    testedNodes_ += culler_->getTestedCount();
    culledNodes_ += culler_->getCulledCount();
}

// A null start means the whole scene. A hidden node, or one whose delegate answers false, keeps
// its entire subtree from registering, though the node itself still counts as visited in the
// result.
uint32_t CSceneManager::registerSubtree(ISceneNode* start) {
    return SSceneNodeWalker::walk(start ? start : rootNode_.get(), [](ISceneNode* node) {
        if (!node->isEffectivelyVisible()) return EWalkStep::SKIP;
        return node->getRenderDelegate()->registerPartThroughDelegate(0) ? EWalkStep::DESCEND
                                                                         : EWalkStep::SKIP;
    });
}

void CSceneManager::registerSubtrees(const NodeList& starts) {
    for (const boost::intrusive_ptr<ISceneNode>& start : starts)
        registerSubtree(start.get());
}

// Also starts all five counters from zero, which is why drawAll calls it even when it passes the
// driver already in use.
void CSceneManager::setCurrentDriver(video::IVideoDriver* driver) {
    currentDriver_ = driver;
    testedNodes_ = 0;
    culledNodes_ = 0;
    timeUpdatedNodes_ = 0;
    animatedNodes_ = 0;
    visitedNodes_ = 0;
}

// Without an active camera the stored position is the origin, not the position left over from an
// earlier frame.
void CSceneManager::registerActiveCamera() {
    cameraPosition_ = core::vector3df(0, 0, 0);
    if (!activeCamera_) return;
    activeCamera_->getRenderDelegate()->registerPart(0);
    cameraPosition_ = activeCamera_->getAbsoluteTransformation().getTranslation();
}

// Keeps whichever driver is current, while the overload for a single start node goes back to
// driver_. With skipCulling set, neither the camera nor any subtree is registered here, and the
// lists are drawn as they stand.
void CSceneManager::drawAll(const NodeList& starts, bool skipCulling, bool clearLists) {
    setCurrentDriver(currentDriver_);
    if (!skipCulling) {
        registerActiveCamera();
        cullSubtrees(starts);
    }
    drawViews();
    drawRenderLists(currentDriver_, clearLists);
    currentPass_ = ERP_NONE;
}

void CSceneManager::drawAll(const boost::intrusive_ptr<ISceneNode>& start, bool skipCulling,
                            bool clearLists) {
    setCurrentDriver(driver_.get());
    if (!skipCulling) {
        registerActiveCamera();
        cullSubtree(start);
    }
    drawViews();
    drawRenderLists(currentDriver_, clearLists);
    currentPass_ = ERP_NONE;
}

void CSceneManager::animate(float time, bool timeOnly) {
    ++frameCount_;
    float now;
    float delta;
    // The exact float comparison works because callers pass this very constant, not a computed
    // value.
    if (time == kMeasureStep) {
        now = static_cast<float>(os::Timer::getVirtualTime());
        delta = now - time_;
    } else {
        delta = time;
        now = time_ + time;
    }
    time_ = now;
    // Only the step is limited; time_ has already taken the full one. A step of 250 moves time_ by
    // 250 but gives a deltaTime_ of 100, and a step of -20 moves time_ back by 20 and gives 0.
    deltaTime_ = std::min(std::max(0.0f, delta), kLongestStep);

    if (culler_ && culler_->animateScene(this, timeOnly)) {
        (timeOnly ? timeUpdatedNodes_ : animatedNodes_) += culler_->getAnimatedCount();
    } else if (timeOnly) {
        // The animators' clock does not run below 0.
        timeUpdatedNodes_ +=
            rootNode_->runTimePass(static_cast<uint32_t>(std::min(std::max(0.0f, time_), kLatestTime)));
    } else {
        // The fraction is cut off here, so a step of 16.7 reaches the animators as 16, while the
        // IK animators below get the float.
        animatedNodes_ += rootNode_->runAnimationPass(static_cast<uint32_t>(deltaTime_));
    }
    runIKAnimators(deltaTime_);
}

void CSceneManager::drawIntoCollector(ISceneNode* start, IBatchCompiler& collector) {
    video::IVideoDriver* driver = collector.getDriver();
    if (!driver) return;
    driver->setOption(video::EDO_BATCHING, true);
    setCurrentDriver(driver);
    // The restriction covers registration alone: the caller's value is back before the lists are
    // drawn.
    const bool wasOpaqueOnly = opaqueOnly_;
    opaqueOnly_ = true;
    registerSubtree(start);
    opaqueOnly_ = wasOpaqueOnly;
    drawRenderLists(driver);
    driver->flushBatch();
    collector.end();
    // Assigned directly, because setCurrentDriver would wipe the counters of this draw.
    currentDriver_ = driver_.get();
}

} // namespace scene
} // namespace lumora
