#include "lumora/scene/ICuller.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeWalk.h"

namespace lumora {
namespace scene {
namespace {

// The camera a walk culls against and what the walk counted.
struct SCameraContext {
    const CCameraSceneNode* camera;
    uint32_t tested = 0;
    uint32_t culled = 0;
};

bool decidesWithoutTest(uint32_t mode) {
    return mode == EAC_OFF || mode == EAC_ALWAYS_CULLED;
}

// 0 outside, 1 inside, 2 intersecting, by the automatic-culling mode; modes 0 and 5 decide without a
// test and count nothing.
int testBox(uint32_t mode, const core::aabbox3df& box, SCameraContext& context) {
    if (mode == EAC_OFF) return SViewFrustum::INTERSECTING;
    if (mode == EAC_ALWAYS_CULLED) return SViewFrustum::OUTSIDE;
    const SViewFrustum& frustum = context.camera->getFrustum();
    int answer = SViewFrustum::INTERSECTING;
    if (mode == EAC_BOX) {
        const core::aabbox3df& bounds = frustum.boundingBox;
        const core::vector3df& lo = bounds.MinEdge;
        const core::vector3df& hi = bounds.MaxEdge;
        if (box.MinEdge.X >= lo.X && box.MinEdge.Y >= lo.Y && box.MinEdge.Z >= lo.Z &&
            box.MaxEdge.X <= hi.X && box.MaxEdge.Y <= hi.Y && box.MaxEdge.Z <= hi.Z)
            answer = SViewFrustum::INSIDE;
        else if (!box.intersectsWithBox(bounds))
            answer = SViewFrustum::OUTSIDE;
    } else if (mode == EAC_FRUSTUM_BOX) {
        answer = frustum.intersectsEx(box);
    } else if (mode == EAC_FRUSTUM_BOX_3) {
        answer = frustum.intersectsExWithoutBoxTest3(box);
    }
    ++context.tested;
    if (answer == SViewFrustum::OUTSIDE) ++context.culled;
    return answer;
}

// The node's own test, by the mode in its flags; its box is brought up to date only for a real test.
int testNode(ISceneNode* node, SCameraContext& context) {
    static const core::aabbox3df kUnused;
    const uint32_t mode = node->getFlags() & ESNF_CULLING_MASK;
    return testBox(mode, decidesWithoutTest(mode) ? kUnused : node->getAbsoluteBoundingBox(), context);
}

// Tests each part a node reports, then registers the parts that are not outside.
struct STestingProcess : SCullingProcess {
    explicit STestingProcess(SCameraContext& c) : context(c) {}

    void operator()(ISceneNode* node, uint32_t part) override {
        if (!node->isEffectivelyVisible()) return;
        core::aabbox3df box;
        node->getPartAbsoluteBoundingBox(part, box);
        const int answer = testBox(node->getAutomaticCulling(part), box, context);
        if (answer != SViewFrustum::OUTSIDE && node->isEffectivelyVisible())
            node->getRenderDelegate()->registerPart(part);
    }

    SCameraContext& context;
};

// Registers each part without a test: the subtree already lies inside the frustum.
struct SFlatProcess : SCullingProcess {
    void operator()(ISceneNode* node, uint32_t part) override {
        if (node->isEffectivelyVisible()) node->getRenderDelegate()->registerPart(part);
    }
};

void registerSubtreeUntested(ISceneNode* start) {
    SFlatProcess process;
    SSceneNodeWalker::walk(start, [&process](ISceneNode* node) {
        if (!node->isEffectivelyVisible()) return EWalkStep::SKIP;
        node->enumerateParts(process);
        return EWalkStep::DESCEND;
    });
}

} // namespace

void CSceneGraphCuller::cull(CSceneManager* manager, const boost::intrusive_ptr<ISceneNode>& start) {
    const boost::intrusive_ptr<ISceneNode> from(start ? start.get() : manager->getRootSceneNode());
    const boost::intrusive_ptr<CCameraSceneNode> camera(manager->getActiveCamera());
    if (!camera) {
        // Nothing to cull for; the scene manager does not ask without a camera.
        visitedCount_ = testedCount_ = culledCount_ = 0;
        return;
    }
    SCameraContext context{camera.get()};
    STestingProcess testing(context);
    visitedCount_ = SSceneNodeWalker::walk(from.get(), [&](ISceneNode* node) {
        if (!node->isEffectivelyVisible()) return EWalkStep::SKIP;
        switch (testNode(node, context)) {
        case SViewFrustum::OUTSIDE:
            return EWalkStep::SKIP;
        case SViewFrustum::INSIDE:
            registerSubtreeUntested(node);
            return EWalkStep::SKIP;
        default:
            node->enumerateParts(testing);
            return EWalkStep::DESCEND;
        }
    });
    testedCount_ = context.tested;
    culledCount_ = context.culled;
}

void CSceneGraphCuller::cullList(CSceneManager* manager, const NodeList& starts) {
    uint32_t visited = 0;
    uint32_t tested = 0;
    uint32_t culled = 0;
    for (const auto& start : starts) {
        cull(manager, start);
        visited += visitedCount_;
        tested += testedCount_;
        culled += culledCount_;
    }
    visitedCount_ = visited;
    testedCount_ = tested;
    culledCount_ = culled;
}

} // namespace scene
} // namespace lumora
